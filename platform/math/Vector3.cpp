/*
 * Implements the larger 3D float vector operations. Normalising, stepping, clamping and unsigned
 * angles go through internal helpers, while projection, reflection and signed angles are built
 * from Dot and Cross. SmoothDamp is the one operation that carries state between calls, through
 * the velocity its caller holds.
 */
#include "platform/math/Vector3.h"

#include "platform/math/internal/VectorMath.h"

#include <stdexcept>
#include <string>

namespace platform::math
{

float Vector3::operator[](int index) const
{
	return const_cast<Vector3&>(*this)[index];
}

float& Vector3::operator[](int index)
{
	switch (index)
	{
		case 0:
			return x;
		case 1:
			return y;
		case 2:
			return z;
		default:
			throw std::out_of_range("Vector3 index out of range: " + std::to_string(index));
	}
}

Vector3 Vector3::Normalized() const
{
	return internal::NormalizedOf(*this);
}

float Vector3::Distance(Vector3 a, Vector3 b)
{
	return (a - b).Magnitude();
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
{
	return internal::MoveTowardsOf(current, target, maxDistanceDelta);
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal)
{
	const float sqrMagnitude = Dot(onNormal, onNormal);
	// Guards the division below; the threshold applies to the squared length, not the length.
	if (sqrMagnitude < Mathf::Epsilon)
	{
		return Zero();
	}
	// Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
	// gives 6 / 4 = 1.5, hence (3, 0, 0).
	return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal)
{
	return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal)
{
	return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector3::Angle(Vector3 from, Vector3 to)
{
	return internal::AngleDegrees(Dot(from, to), from.SqrMagnitude(), to.SqrMagnitude());
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
	// Only the side axis points to matters, not its length.
	return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength)
{
	return internal::ClampMagnitudeOf(vector, maxLength);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime)
{
	// Written as a negation so that a NaN deltaTime also returns early.
	if (!(deltaTime > 0.0f))
	{
		return current;
	}
	// The same spring as Mathf::SmoothDamp, with the length of the change limited instead of each component.
	smoothTime = Mathf::Max(0.0001f, smoothTime);
	const float omega = 2.0f / smoothTime;
	const float decay = internal::SmoothDampDecay(omega, deltaTime);
	// Capping the offset pulls the spring's goal nearer: from 0 to 10 with maxSpeed 2 and
	// smoothTime 1, limitedTarget is 2.
	const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
	const Vector3 limitedTarget = current - change;
	const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
	// temp must already hold the step made from the old velocity, since this line overwrites it.
	currentVelocity = (currentVelocity - omega * temp) * decay;
	Vector3 output = limitedTarget + (change + temp) * decay;
	// Passing the target would bounce back; stop on it instead.
	if (Dot(target - current, output - target) > 0.0f)
	{
		output = target;
		// Leftover velocity would carry the next call past the target.
		currentVelocity = Zero();
	}
	return output;
}

bool Vector3::IsApproximatelyZero(Vector3 vector)
{
	return Mathf::Approximately(vector.x, 0.0f) && Mathf::Approximately(vector.y, 0.0f) &&
	       Mathf::Approximately(vector.z, 0.0f);
}

} // namespace platform::math
