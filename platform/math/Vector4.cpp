/*
 * Holds the out-of-line members of the four-component vector: checked indexing, and normalising
 * and stepping that defer to the templates shared with the other vector types.
 */
#include "platform/math/Vector4.h"

#include "platform/math/internal/VectorMath.h"

#include <stdexcept>
#include <string>

namespace platform::math
{

float Vector4::operator[](int index) const
{
	// Casting away const lets both overloads share one switch. The reference is only read here, so
	// a const vector is not modified.
	return const_cast<Vector4&>(*this)[index];
}

float& Vector4::operator[](int index)
{
	switch (index)
	{
		case 0:
			return x;
		case 1:
			return y;
		case 2:
			return z;
		case 3:
			return w;
		default:
			throw std::out_of_range("Vector4 index out of range: " + std::to_string(index));
	}
}

Vector4 Vector4::Normalized() const
{
	return internal::NormalizedOf(*this);
}

float Vector4::Distance(Vector4 a, Vector4 b)
{
	return (a - b).Magnitude();
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta)
{
	return internal::MoveTowardsOf(current, target, maxDistanceDelta);
}

bool Vector4::IsApproximatelyZero(Vector4 vector)
{
	return Mathf::Approximately(vector.x, 0.0f) && Mathf::Approximately(vector.y, 0.0f) &&
	       Mathf::Approximately(vector.z, 0.0f) && Mathf::Approximately(vector.w, 0.0f);
}

} // namespace platform::math
