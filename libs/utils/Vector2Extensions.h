#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"
#include "platform/math/Vector3.h"

#include <array>

namespace OlvernLib::Extensions
{

/// Component helpers of 2D vectors. A 2D vector read as a ground position holds (x, z) in (x, y).
struct Vector2Extensions
{
	using Vector2 = platform::math::Vector2;
	using Vector2Int = platform::math::Vector2Int;
	using Vector3 = platform::math::Vector3;

	/// Both components within 8 * Mathf::Epsilon of zero.
	static bool ApproximatelyZero(Vector2 v) { return Vector2::IsApproximatelyZero(v); }
	/// (a.x * b.x, a.y * b.y).
	static constexpr Vector2 ComponentMult(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
	/// x when x < y, else y.
	static constexpr float Min(Vector2 v) { return v.x < v.y ? v.x : v.y; }
	/// x when x > y, else y.
	static constexpr float Max(Vector2 v) { return v.x > v.y ? v.x : v.y; }
	static constexpr Vector2 WithX(Vector2 vector, float x) { return {x, vector.y}; }
	static constexpr Vector2 WithXOpposite(Vector2 v) { return {-v.x, v.y}; }
	static constexpr Vector2 WithY(Vector2 vector, float y) { return {vector.x, y}; }
	static constexpr Vector2 WithYOpposite(Vector2 v) { return {v.x, -v.y}; }
	/// The ground position (x, height, y).
	static constexpr Vector3 FromXZ(Vector2 v, float height) { return {v.x, height, v.y}; }
	/// position snapped to the grid of cellSize: each component divided by its cell, rounded to the nearest integer
	/// (halves to even), times the cell. [Limit: cell components != 0]
	static Vector2 Snap(Vector2 position, Vector2 cellSize)
	{
		const Vector2Int cell = Vector2Int::RoundToInt({position.x / cellSize.x, position.y / cellSize.y});
		return {cellSize.x * static_cast<float>(cell.x), cellSize.y * static_cast<float>(cell.y)};
	}
	/// Snap with square cells of size cellSize.
	static Vector2 Snap(Vector2 position, float cellSize) { return Snap(position, Vector2(cellSize, cellSize)); }
	static constexpr Vector2 Inverted(Vector2 v) { return {-v.x, -v.y}; }
	static constexpr Vector2 Swapped(Vector2 v) { return {v.y, v.x}; }
	/// x, then y, captured when called; iterating again starts again from x.
	static constexpr std::array<float, 2> Coordinates(Vector2 v) { return {v.x, v.y}; }
	static constexpr std::array<int, 2> Coordinates(Vector2Int v) { return {v.x, v.y}; }
};

} // namespace OlvernLib::Extensions
