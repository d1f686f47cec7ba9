#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace platform::math
{

/// 4D float vector (homogeneous points, matrix columns). Equality is approximate (squared distance below 1e-10).
struct Vector4
{
	float x = 0.0f;
	float y = 0.0f;
	float z = 0.0f;
	float w = 0.0f;

	constexpr Vector4() = default;
	constexpr Vector4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
	/// (xyz, 0).
	constexpr explicit Vector4(Vector3 xyz) : x(xyz.x), y(xyz.y), z(xyz.z) {}
	constexpr Vector4(Vector3 xyz, float inW) : x(xyz.x), y(xyz.y), z(xyz.z), w(inW) {}
	/// (x, y, z); drops w without dividing by it.
	constexpr explicit operator Vector3() const { return {x, y, z}; }

	static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
	static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

	/// Component by index: 0 x, 1 y, 2 z, 3 w; any other index throws std::out_of_range.
	float operator[](int index) const;
	float& operator[](int index);

	float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
	float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
	/// This vector scaled to length 1, or the zero vector when its length is 1e-5 or less.
	Vector4 Normalized() const;
	/// Makes this vector Normalized().
	void Normalize() { *this = Normalized(); }

	constexpr Vector4& operator+=(Vector4 other);
	constexpr Vector4& operator-=(Vector4 other);
	constexpr Vector4& operator*=(float scale);
	constexpr Vector4& operator/=(float divisor);

	static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
	static float Distance(Vector4 a, Vector4 b);
	/// a + (b - a) * t with t clamped to [0, 1].
	static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
	static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
	/// current moved in a straight line towards target by at most maxDistanceDelta; lands exactly on target.
	static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
	/// Component-wise product.
	static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
	static constexpr Vector4 Min(Vector4 a, Vector4 b)
	{
		return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
	}
	static constexpr Vector4 Max(Vector4 a, Vector4 b)
	{
		return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
	}
	/// True when every component is within 8 * Mathf::Epsilon of zero (Mathf::Approximately(c, 0)).
	static bool IsApproximatelyZero(Vector4 vector);
};

constexpr Vector4 operator+(Vector4 a, Vector4 b)
{
	return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b)
{
	return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 a)
{
	return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(Vector4 a, float d)
{
	return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, Vector4 a)
{
	return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator/(Vector4 a, float d)
{
	return {a.x / d, a.y / d, a.z / d, a.w / d};
}
/// True when the squared distance between a and b is below 1e-10.
constexpr bool operator==(Vector4 a, Vector4 b)
{
	const Vector4 d = a - b;
	return Vector4::Dot(d, d) < 1e-10f;
}

constexpr Vector4& Vector4::operator+=(Vector4 other)
{
	return *this = *this + other;
}
constexpr Vector4& Vector4::operator-=(Vector4 other)
{
	return *this = *this - other;
}
constexpr Vector4& Vector4::operator*=(float scale)
{
	return *this = *this * scale;
}
constexpr Vector4& Vector4::operator/=(float divisor)
{
	return *this = *this / divisor;
}
constexpr Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t)
{
	return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

} // namespace platform::math
