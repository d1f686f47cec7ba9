#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3Int.h"

#include <array>

namespace OlvernLib::Extensions
{

/// Component helpers of 3D vectors; the ground plane is (x, z).
struct Vector3Extensions
{
	using Vector2 = platform::math::Vector2;
	using Vector3 = platform::math::Vector3;
	using Vector3Int = platform::math::Vector3Int;

	/// Every component within 8 * Mathf::Epsilon of zero.
	static bool ApproximatelyZero(Vector3 v) { return Vector3::IsApproximatelyZero(v); }
	/// The smallest component.
	static constexpr float Min(Vector3 v)
	{
		const float m = v.x < v.y ? v.x : v.y;
		return m < v.z ? m : v.z;
	}
	/// The largest component.
	static constexpr float Max(Vector3 v)
	{
		const float m = v.x > v.y ? v.x : v.y;
		return v.z < m ? m : v.z;
	}
	static constexpr Vector3 WithX(Vector3 vector, float x) { return {x, vector.y, vector.z}; }
	static constexpr Vector3 WithY(Vector3 vector, float y) { return {vector.x, y, vector.z}; }
	static constexpr Vector3 WithZ(Vector3 vector, float z) { return {vector.x, vector.y, z}; }
	static constexpr Vector3 WithXY(Vector3 vector, float x, float y) { return {x, y, vector.z}; }
	static constexpr Vector3 WithXZ(Vector3 vector, float x, float z) { return {x, vector.y, z}; }
	static constexpr Vector3 WithYZ(Vector3 vector, float y, float z) { return {vector.x, y, z}; }
	/// The ground-plane vector (x, z).
	static constexpr Vector2 ToXZ(Vector3 v) { return {v.x, v.z}; }
	static constexpr Vector2 ToXY(Vector3 v) { return {v.x, v.y}; }
	static constexpr Vector2 ToZY(Vector3 v) { return {v.z, v.y}; }
	/// position snapped to the grid of cellSize: each component divided by its cell, rounded to the nearest integer
	/// (halves to even), times the cell. [Limit: cell components != 0]
	static Vector3 Snap(Vector3 position, Vector3 cellSize)
	{
		const Vector3Int cell =
			Vector3Int::RoundToInt({position.x / cellSize.x, position.y / cellSize.y, position.z / cellSize.z});
		return {cellSize.x * static_cast<float>(cell.x), cellSize.y * static_cast<float>(cell.y),
		        cellSize.z * static_cast<float>(cell.z)};
	}
	/// Snap with cubic cells of size cellSize.
	static Vector3 Snap(Vector3 position, float cellSize)
	{
		return Snap(position, Vector3(cellSize, cellSize, cellSize));
	}
	/// x, y, then z, captured when called; iterating again starts again from x.
	static constexpr std::array<float, 3> Coordinates(Vector3 v) { return {v.x, v.y, v.z}; }
	static constexpr std::array<int, 3> Coordinates(Vector3Int v) { return {v.x, v.y, v.z}; }
};

} // namespace OlvernLib::Extensions
