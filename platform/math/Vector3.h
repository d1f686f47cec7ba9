#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace platform::math
{

/// 3D float vector in the left-handed world frame: +x right, +y up, +z forward. Equality is approximate (squared
/// distance below 1e-10).
struct Vector3
{
	float x = 0.0f;
	float y = 0.0f;
	float z = 0.0f;

	constexpr Vector3() = default;
	constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
	/// (xy.x, xy.y, 0).
	constexpr explicit Vector3(Vector2 xy) : x(xy.x), y(xy.y) {}
	constexpr Vector3(Vector2 xy, float inZ) : x(xy.x), y(xy.y), z(inZ) {}
	/// (x, y); drops z.
	constexpr explicit operator Vector2() const { return {x, y}; }

	static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
	static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
	static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
	static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
	static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
	static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
	static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
	static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

	/// Component by index: 0 x, 1 y, 2 z; any other index throws std::out_of_range.
	float operator[](int index) const;
	float& operator[](int index);

	float SqrMagnitude() const { return x * x + y * y + z * z; }
	float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
	/// This vector scaled to length 1, or the zero vector when its length is 1e-5 or less.
	Vector3 Normalized() const;
	/// Makes this vector Normalized().
	void Normalize() { *this = Normalized(); }

	constexpr Vector3& operator+=(Vector3 other);
	constexpr Vector3& operator-=(Vector3 other);
	constexpr Vector3& operator*=(float scale);
	constexpr Vector3& operator/=(float divisor);

	static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
	/// Cross product; in the left-handed frame Cross(Right, Up) is Forward.
	static constexpr Vector3 Cross(Vector3 a, Vector3 b)
	{
		return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
	}
	static float Distance(Vector3 a, Vector3 b);
	/// a + (b - a) * t with t clamped to [0, 1].
	static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
	static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
	/// current moved in a straight line towards target by at most maxDistanceDelta; lands exactly on target.
	static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
	/// vector projected onto the line along onNormal; zero when onNormal is (almost) zero.
	static Vector3 Project(Vector3 vector, Vector3 onNormal);
	/// vector minus its part along planeNormal; vector itself when planeNormal is (almost) zero.
	static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
	/// inDirection mirrored on the plane with normal inNormal. [Limit: inNormal of length 1]
	static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
	/// Component-wise product.
	static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
	static constexpr Vector3 Min(Vector3 a, Vector3 b)
	{
		return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
	}
	static constexpr Vector3 Max(Vector3 a, Vector3 b)
	{
		return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
	}
	/// Unsigned angle in degrees, [0, 180]; 0 when sqrt(|from|^2 |to|^2) is below 1e-15.
	static float Angle(Vector3 from, Vector3 to);
	/// Angle(from, to) in degrees, [-180, 180], positive when a positive rotation about axis turns from towards to
	/// (Dot(axis, Cross(from, to)) >= 0): SignedAngle(Forward, Right, Up) is 90.
	static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
	/// vector shortened to maxLength when it is longer; otherwise unchanged.
	static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
	/// Vector form of Mathf::SmoothDamp: a critically damped spring towards target that never overshoots it. The
	/// speed is limited to maxSpeed (units per second; pass Mathf::Infinity for no limit); deltaTime <= 0 returns
	/// current and leaves currentVelocity unchanged.
	static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
	                          float maxSpeed, float deltaTime);
	/// True when every component is within 8 * Mathf::Epsilon of zero (Mathf::Approximately(c, 0)).
	static bool IsApproximatelyZero(Vector3 vector);
};

constexpr Vector3 operator+(Vector3 a, Vector3 b)
{
	return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b)
{
	return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 a)
{
	return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(Vector3 a, float d)
{
	return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, Vector3 a)
{
	return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator/(Vector3 a, float d)
{
	return {a.x / d, a.y / d, a.z / d};
}
/// True when the squared distance between a and b is below 1e-10.
constexpr bool operator==(Vector3 a, Vector3 b)
{
	const float dx = a.x - b.x;
	const float dy = a.y - b.y;
	const float dz = a.z - b.z;
	return dx * dx + dy * dy + dz * dz < 1e-10f;
}

constexpr Vector3& Vector3::operator+=(Vector3 other)
{
	return *this = *this + other;
}
constexpr Vector3& Vector3::operator-=(Vector3 other)
{
	return *this = *this - other;
}
constexpr Vector3& Vector3::operator*=(float scale)
{
	return *this = *this * scale;
}
constexpr Vector3& Vector3::operator/=(float divisor)
{
	return *this = *this / divisor;
}
constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t)
{
	return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

} // namespace platform::math
