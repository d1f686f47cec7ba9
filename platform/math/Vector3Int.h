#pragma once

#include "platform/math/Vector3.h"

namespace platform::math
{

/// 3D integer vector (grid cells). Equality is exact. Arithmetic is plain int arithmetic: keep values far from the
/// int limits.
struct Vector3Int
{
	int x = 0;
	int y = 0;
	int z = 0;

	constexpr Vector3Int() = default;
	constexpr Vector3Int(int inX, int inY, int inZ) : x(inX), y(inY), z(inZ) {}
	/// Exact for |components| up to 2^24.
	constexpr operator Vector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

	static constexpr Vector3Int Zero() { return {0, 0, 0}; }
	static constexpr Vector3Int One() { return {1, 1, 1}; }
	static constexpr Vector3Int Up() { return {0, 1, 0}; }
	static constexpr Vector3Int Down() { return {0, -1, 0}; }
	static constexpr Vector3Int Left() { return {-1, 0, 0}; }
	static constexpr Vector3Int Right() { return {1, 0, 0}; }
	static constexpr Vector3Int Forward() { return {0, 0, 1}; }
	static constexpr Vector3Int Back() { return {0, 0, -1}; }

	/// Component by index: 0 x, 1 y, 2 z; any other index throws std::out_of_range.
	int operator[](int index) const;
	int& operator[](int index);

	constexpr bool operator==(const Vector3Int&) const = default;

	constexpr int SqrMagnitude() const { return x * x + y * y + z * z; }
	float Magnitude() const { return static_cast<Vector3>(*this).Magnitude(); }

	static float Distance(Vector3Int a, Vector3Int b);
	/// Component-wise product.
	static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
	static constexpr Vector3Int Min(Vector3Int a, Vector3Int b)
	{
		return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
	}
	static constexpr Vector3Int Max(Vector3Int a, Vector3Int b)
	{
		return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
	}
	/// Each component by Mathf::FloorToInt, RoundToInt (halves to even) or CeilToInt; all saturate and map NaN to 0.
	static Vector3Int FloorToInt(Vector3 vector);
	static Vector3Int RoundToInt(Vector3 vector);
	static Vector3Int CeilToInt(Vector3 vector);
};

constexpr Vector3Int operator+(Vector3Int a, Vector3Int b)
{
	return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b)
{
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3Int operator-(Vector3Int a)
{
	return {-a.x, -a.y, -a.z};
}
constexpr Vector3Int operator*(Vector3Int a, int d)
{
	return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3Int operator*(int d, Vector3Int a)
{
	return {a.x * d, a.y * d, a.z * d};
}
/// Integer division truncating towards zero. [Limit: d != 0]
constexpr Vector3Int operator/(Vector3Int a, int d)
{
	return {a.x / d, a.y / d, a.z / d};
}

} // namespace platform::math
