/*
 * Provides checked indexing, distance and float-to-grid conversion for 3D integer vectors, with
 * the rounding itself done per component by Mathf.
 */
#include "platform/math/Vector3Int.h"

#include <stdexcept>
#include <string>

namespace platform::math
{

int Vector3Int::operator[](int index) const
{
	// Reuses the mutable overload so the index check lives in one place; nothing is written
	// through the reference.
	return const_cast<Vector3Int&>(*this)[index];
}

int& Vector3Int::operator[](int index)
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
			throw std::out_of_range("Vector3Int index out of range: " + std::to_string(index));
	}
}

float Vector3Int::Distance(Vector3Int a, Vector3Int b)
{
	// Subtraction happens in int and must fit, whereas the squares are summed in float after
	// Magnitude converts the difference.
	return (a - b).Magnitude();
}

Vector3Int Vector3Int::FloorToInt(Vector3 vector)
{
	return {Mathf::FloorToInt(vector.x), Mathf::FloorToInt(vector.y), Mathf::FloorToInt(vector.z)};
}

Vector3Int Vector3Int::RoundToInt(Vector3 vector)
{
	// Ties go to the even neighbour, so 0.5 becomes 0 and 1.5 becomes 2.
	return {Mathf::RoundToInt(vector.x), Mathf::RoundToInt(vector.y), Mathf::RoundToInt(vector.z)};
}

Vector3Int Vector3Int::CeilToInt(Vector3 vector)
{
	return {Mathf::CeilToInt(vector.x), Mathf::CeilToInt(vector.y), Mathf::CeilToInt(vector.z)};
}

} // namespace platform::math
