/*
 * Implements the larger 2D float vector operations, handing normalising, stepping, clamping and
 * unsigned angles to shared templates or helpers in internal, while indexing, reflection and the
 * sign of an angle are worked out here.
 */
#include "platform/math/Vector2.h"

#include "platform/math/internal/VectorMath.h"

#include <stdexcept>
#include <string>

namespace platform::math
{

float Vector2::operator[](int index) const
{
	// Casting const away is harmless here, because the other overload only selects a component and
	// the result is returned by value.
	return const_cast<Vector2&>(*this)[index];
}

float& Vector2::operator[](int index)
{
	switch (index)
	{
		case 0:
			return x;
		case 1:
			return y;
		default:
			throw std::out_of_range("Vector2 index out of range: " + std::to_string(index));
	}
}

Vector2 Vector2::Normalized() const
{
	return internal::NormalizedOf(*this);
}

float Vector2::Distance(Vector2 a, Vector2 b)
{
	return (a - b).Magnitude();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta)
{
	return internal::MoveTowardsOf(current, target, maxDistanceDelta);
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal)
{
	// Subtracting the normal part twice flips it: (1, -1) on normal (0, 1) has dot -1 and becomes
	// (1, 1).
	return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector2::Angle(Vector2 from, Vector2 to)
{
	return internal::AngleDegrees(Dot(from, to), from.SqrMagnitude(), to.SqrMagnitude());
}

float Vector2::SignedAngle(Vector2 from, Vector2 to)
{
	// The 2D cross product supplies the turn direction: (1, 0) to (0, 1) gives 1, hence +90.
	return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength)
{
	return internal::ClampMagnitudeOf(vector, maxLength);
}

bool Vector2::IsApproximatelyZero(Vector2 vector)
{
	return Mathf::Approximately(vector.x, 0.0f) && Mathf::Approximately(vector.y, 0.0f);
}

} // namespace platform::math
