#pragma once

#include "platform/math/Vector2.h"

namespace platform::math
{

/// 2D integer vector (grid cells, pixel sizes). Equality is exact. Arithmetic is plain int arithmetic: keep values
/// far from the int limits.
struct Vector2Int
{
	int x = 0;
	int y = 0;

	constexpr Vector2Int() = default;
	constexpr Vector2Int(int inX, int inY) : x(inX), y(inY) {}
	/// Exact for |components| up to 2^24.
	constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

	static constexpr Vector2Int Zero() { return {0, 0}; }
	static constexpr Vector2Int One() { return {1, 1}; }
	static constexpr Vector2Int Up() { return {0, 1}; }
	static constexpr Vector2Int Down() { return {0, -1}; }
	static constexpr Vector2Int Left() { return {-1, 0}; }
	static constexpr Vector2Int Right() { return {1, 0}; }

	/// Component by index: 0 x, 1 y; any other index throws std::out_of_range.
	int operator[](int index) const;
	int& operator[](int index);

	constexpr bool operator==(const Vector2Int&) const = default;

	constexpr int SqrMagnitude() const { return x * x + y * y; }
	float Magnitude() const { return static_cast<Vector2>(*this).Magnitude(); }

	static float Distance(Vector2Int a, Vector2Int b);
	/// Component-wise product.
	static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
	static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
	static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
	/// Each component by Mathf::FloorToInt, RoundToInt (halves to even) or CeilToInt; all saturate and map NaN to 0.
	static Vector2Int FloorToInt(Vector2 vector);
	static Vector2Int RoundToInt(Vector2 vector);
	static Vector2Int CeilToInt(Vector2 vector);
};

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b)
{
	return {a.x + b.x, a.y + b.y};
}
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b)
{
	return {a.x - b.x, a.y - b.y};
}
constexpr Vector2Int operator-(Vector2Int a)
{
	return {-a.x, -a.y};
}
constexpr Vector2Int operator*(Vector2Int a, int d)
{
	return {a.x * d, a.y * d};
}
constexpr Vector2Int operator*(int d, Vector2Int a)
{
	return {a.x * d, a.y * d};
}
/// Integer division truncating towards zero. [Limit: d != 0]
constexpr Vector2Int operator/(Vector2Int a, int d)
{
	return {a.x / d, a.y / d};
}

} // namespace platform::math
