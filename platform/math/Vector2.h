#pragma once

#include "platform/math/Mathf.h"

namespace platform::math
{

/// 2D float vector. Equality is approximate (squared distance below 1e-10); +y is up, +x is right.
struct Vector2
{
	float x = 0.0f;
	float y = 0.0f;

	constexpr Vector2() = default;
	constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}

	static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
	static constexpr Vector2 One() { return {1.0f, 1.0f}; }
	static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
	static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
	static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
	static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

	/// Component by index: 0 is x, 1 is y; any other index throws std::out_of_range.
	float operator[](int index) const;
	float& operator[](int index);

	float SqrMagnitude() const { return x * x + y * y; }
	float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
	/// This vector scaled to length 1, or the zero vector when its length is 1e-5 or less.
	Vector2 Normalized() const;
	/// Makes this vector Normalized().
	void Normalize() { *this = Normalized(); }

	constexpr Vector2& operator+=(Vector2 other);
	constexpr Vector2& operator-=(Vector2 other);
	constexpr Vector2& operator*=(float scale);
	constexpr Vector2& operator/=(float divisor);

	static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
	static float Distance(Vector2 a, Vector2 b);
	/// a + (b - a) * t with t clamped to [0, 1].
	static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
	static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
	/// current moved in a straight line towards target by at most maxDistanceDelta; lands exactly on target.
	static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
	/// inDirection mirrored on the line with normal inNormal. [Limit: inNormal of length 1]
	static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
	/// (a.x * b.x, a.y * b.y).
	static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
	static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
	static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
	/// Unsigned angle in degrees, [0, 180]; 0 when sqrt(|from|^2 |to|^2) is below 1e-15.
	static float Angle(Vector2 from, Vector2 to);
	/// Angle in degrees, [-180, 180], positive when to is counter-clockwise from `from`.
	static float SignedAngle(Vector2 from, Vector2 to);
	/// vector shortened to maxLength when it is longer; otherwise unchanged.
	static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
	/// vector rotated 90 degrees counter-clockwise.
	static constexpr Vector2 Perpendicular(Vector2 vector) { return {-vector.y, vector.x}; }
	/// True when every component is within 8 * Mathf::Epsilon of zero (Mathf::Approximately(c, 0)).
	static bool IsApproximatelyZero(Vector2 vector);
};

constexpr Vector2 operator+(Vector2 a, Vector2 b)
{
	return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b)
{
	return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 a)
{
	return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float d)
{
	return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, Vector2 a)
{
	return {a.x * d, a.y * d};
}
constexpr Vector2 operator/(Vector2 a, float d)
{
	return {a.x / d, a.y / d};
}
/// True when the squared distance between a and b is below 1e-10.
constexpr bool operator==(Vector2 a, Vector2 b)
{
	const float dx = a.x - b.x;
	const float dy = a.y - b.y;
	return dx * dx + dy * dy < 1e-10f;
}

constexpr Vector2& Vector2::operator+=(Vector2 other)
{
	return *this = *this + other;
}
constexpr Vector2& Vector2::operator-=(Vector2 other)
{
	return *this = *this - other;
}
constexpr Vector2& Vector2::operator*=(float scale)
{
	return *this = *this * scale;
}
constexpr Vector2& Vector2::operator/=(float divisor)
{
	return *this = *this / divisor;
}
constexpr Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t)
{
	return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

} // namespace platform::math
