/*
 * Provides checked indexing, distance and float-to-grid conversion for 2D integer vectors, leaving
 * each rounding rule to Mathf.
 */
#include "platform/math/Vector2Int.h"

#include <stdexcept>
#include <string>

namespace platform::math
{

int Vector2Int::operator[](int index) const
{
	return const_cast<Vector2Int&>(*this)[index];
}

int& Vector2Int::operator[](int index)
{
	switch (index)
	{
		case 0:
			return x;
		case 1:
			return y;
		default:
			throw std::out_of_range("Vector2Int index out of range: " + std::to_string(index));
	}
}

float Vector2Int::Distance(Vector2Int a, Vector2Int b)
{
	// The difference is taken in int, but Magnitude converts to float before squaring, so a gap of
	// 50000 does not overflow as SqrMagnitude would.
	return (a - b).Magnitude();
}

Vector2Int Vector2Int::FloorToInt(Vector2 vector)
{
	return {Mathf::FloorToInt(vector.x), Mathf::FloorToInt(vector.y)};
}

Vector2Int Vector2Int::RoundToInt(Vector2 vector)
{
	return {Mathf::RoundToInt(vector.x), Mathf::RoundToInt(vector.y)};
}

Vector2Int Vector2Int::CeilToInt(Vector2 vector)
{
	// Negative values round towards zero here: -1.5 becomes -1, while FloorToInt gives -2.
	return {Mathf::CeilToInt(vector.x), Mathf::CeilToInt(vector.y)};
}

} // namespace platform::math
