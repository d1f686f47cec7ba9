#pragma once

#include "platform/math/Vector3.h"

namespace platform::math
{

/// Rotation quaternion (x, y, z) * sin(angle / 2), w = cos(angle / 2). Rotations follow the left-handed frame: a
/// positive angle about +y turns +z towards +x (clockwise seen from above). Angles are in degrees. The default
/// value is (0, 0, 0, 0), which is not a rotation; use Identity().
struct Quaternion
{
	float x = 0.0f;
	float y = 0.0f;
	float z = 0.0f;
	float w = 0.0f;

	constexpr Quaternion() = default;
	constexpr Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

	/// (0, 0, 0, 1): no rotation.
	static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

	/// Rotation by zAngle degrees about z, then xAngle about x, then yAngle about y (all world axes).
	static Quaternion Euler(float xAngle, float yAngle, float zAngle);
	static Quaternion Euler(Vector3 euler);
	/// The (x, y, z) Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
	/// x comes out in [0, 90] or [270, 360); near x = +-90 (gimbal lock) z is 0 and y carries the whole turn.
	Vector3 EulerAngles() const;
	/// Rotation by angle degrees about axis; Identity() when axis is (almost) zero.
	static Quaternion AngleAxis(float angle, Vector3 axis);
	/// Rotation that turns Forward() to forward and Up() as close to up as possible. Identity() when forward is
	/// (almost) zero; when up is parallel to forward, the shortest turn from Forward() to forward.
	static Quaternion LookRotation(Vector3 forward, Vector3 up);
	/// LookRotation(forward, Vector3::Up()).
	static Quaternion LookRotation(Vector3 forward);
	/// Shortest rotation turning the direction from to the direction to; 180 degrees about an axis perpendicular to
	/// from when they are opposite, Identity() when either is (almost) zero.
	static Quaternion FromToRotation(Vector3 from, Vector3 to);

	/// The conjugate: the inverse rotation of a unit quaternion.
	static constexpr Quaternion Inverse(Quaternion rotation)
	{
		return {-rotation.x, -rotation.y, -rotation.z, rotation.w};
	}
	static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
	/// Angle in degrees, [0, 180], of the rotation between a and b; 0 when |Dot(a, b)| > 1 - 1e-6.
	static float Angle(Quaternion a, Quaternion b);
	/// Spherical interpolation along the shorter arc; t clamped to [0, 1]. Result is unit length.
	static Quaternion Slerp(Quaternion a, Quaternion b, float t);
	/// As Slerp for any t (t outside [0, 1] keeps turning past the ends).
	static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
	/// Normalised component lerp along the shorter arc; t clamped to [0, 1]. Cheaper than Slerp, uneven speed.
	static Quaternion Lerp(Quaternion a, Quaternion b, float t);
	/// from turned towards to by at most maxDegreesDelta degrees; lands exactly on to.
	static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

	/// This quaternion scaled to length 1; Identity() when its length is below Mathf::Epsilon.
	Quaternion Normalized() const;
	/// Makes this quaternion Normalized().
	void Normalize() { *this = Normalized(); }
};

/// Composition: (a * b) * v rotates v by b first, then by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b)
{
	return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
	        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// point rotated by rotation. [Limit: rotation of unit length]
Vector3 operator*(Quaternion rotation, Vector3 point);

/// True when a and b are the same rotation: Dot(a, b) > 1 - 1e-6 (so q == -q is false, and the zero quaternion
/// equals nothing).
constexpr bool operator==(Quaternion a, Quaternion b)
{
	return Quaternion::Dot(a, b) > 1.0f - 0.000001f;
}

} // namespace platform::math
