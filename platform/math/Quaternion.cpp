#include "platform/math/Quaternion.h"

#include "platform/math/internal/RotationMatrix.h"

#include <cmath>

namespace platform::math
{

namespace
{

// Below this cos(x) the Euler decomposition is in gimbal lock: y and z turn about the same axis.
constexpr double GimbalLockCosine = 1e-7;
// Quaternions closer than this (1 - |dot|) are the same rotation.
constexpr float SameRotationTolerance = 0.000001f;

Quaternion Scaled(Quaternion q, float scale)
{
	return {q.x * scale, q.y * scale, q.z * scale, q.w * scale};
}

Quaternion Sum(Quaternion a, Quaternion b)
{
	return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Quaternion UnitAxisRotation(Vector3 unitAxis, float degrees)
{
	const float halfAngle = degrees * Mathf::Deg2Rad * 0.5f;
	const float sine = Mathf::Sin(halfAngle);
	return {unitAxis.x * sine, unitAxis.y * sine, unitAxis.z * sine, Mathf::Cos(halfAngle)};
}

// Quaternion of the rotation whose matrix has the orthonormal columns right, up and forward.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward)
{
	const float trace = right.x + up.y + forward.z;
	Quaternion q;
	// Take the root of the largest diagonal term so the division never loses precision.
	if (trace > 0.0f)
	{
		const float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
		q = {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
	}
	else if (right.x > up.y && right.x > forward.z)
	{
		const float s = Mathf::Sqrt(1.0f + right.x - up.y - forward.z) * 2.0f;
		q = {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
	}
	else if (up.y > forward.z)
	{
		const float s = Mathf::Sqrt(1.0f + up.y - right.x - forward.z) * 2.0f;
		q = {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
	}
	else
	{
		const float s = Mathf::Sqrt(1.0f + forward.z - right.x - up.y) * 2.0f;
		q = {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
	}
	return q.Normalized();
}

// Radians to degrees in [0, 360); NaN passes through.
float WrapDegrees(double radians)
{
	double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
	if (degrees < 0.0)
	{
		degrees += 360.0;
	}
	const float result = static_cast<float>(degrees);
	// Rounding to float can reach 360; -0 becomes +0.
	return result >= 360.0f || result == 0.0f ? 0.0f : result;
}

} // namespace

Quaternion Quaternion::Euler(float xAngle, float yAngle, float zAngle)
{
	return UnitAxisRotation(Vector3::Up(), yAngle) * UnitAxisRotation(Vector3::Right(), xAngle) *
	       UnitAxisRotation(Vector3::Forward(), zAngle);
}

Quaternion Quaternion::Euler(Vector3 euler)
{
	return Euler(euler.x, euler.y, euler.z);
}

Vector3 Quaternion::EulerAngles() const
{
	// Decompose R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) = cos x (sin y, cos y), (m10, m11) = cos x (sin z, cos z).
	// Double precision keeps y and z accurate close to gimbal lock.
	const double sqrNorm = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z +
	                       static_cast<double>(w) * w;
	if (sqrNorm == 0.0)
	{
		return Vector3::Zero();
	}
	const auto matrix = internal::RotationMatrixOf<double>(x, y, z, w, 2.0 / sqrNorm);
	const auto& r = matrix.m;
	const double cosX = std::sqrt(r[0][2] * r[0][2] + r[2][2] * r[2][2]);
	const double angleX = std::atan2(-r[1][2], cosX);
	if (cosX > GimbalLockCosine)
	{
		return {WrapDegrees(angleX), WrapDegrees(std::atan2(r[0][2], r[2][2])),
		        WrapDegrees(std::atan2(r[1][0], r[1][1]))};
	}
	// With z = 0 the first column is (cos y, 0, -sin y).
	return {WrapDegrees(angleX), WrapDegrees(std::atan2(-r[2][0], r[0][0])), 0.0f};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
{
	const Vector3 unitAxis = axis.Normalized();
	if (unitAxis == Vector3::Zero())
	{
		return Identity();
	}
	return UnitAxisRotation(unitAxis, angle);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
	const Vector3 unitForward = forward.Normalized();
	if (unitForward == Vector3::Zero())
	{
		return Identity();
	}
	const Vector3 right = Vector3::Cross(up, unitForward).Normalized();
	if (right == Vector3::Zero())
	{
		return FromToRotation(Vector3::Forward(), unitForward);
	}
	return FromBasis(right, Vector3::Cross(unitForward, right), unitForward);
}

Quaternion Quaternion::LookRotation(Vector3 forward)
{
	return LookRotation(forward, Vector3::Up());
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
	const Vector3 unitFrom = from.Normalized();
	const Vector3 unitTo = to.Normalized();
	if (unitFrom == Vector3::Zero() || unitTo == Vector3::Zero())
	{
		return Identity();
	}
	const float cosine = Vector3::Dot(unitFrom, unitTo);
	if (cosine < -1.0f + SameRotationTolerance)
	{
		// Opposite: any axis perpendicular to from will do; the cross with Right fails only when from is along x.
		Vector3 axis = Vector3::Cross(Vector3::Right(), unitFrom);
		if (axis.SqrMagnitude() < 1e-6f)
		{
			axis = Vector3::Cross(Vector3::Up(), unitFrom);
		}
		return UnitAxisRotation(axis.Normalized(), 180.0f);
	}
	// Half-way quaternion: (sin(a) n, 1 + cos(a)) normalises to (sin(a / 2) n, cos(a / 2)).
	const Vector3 axis = Vector3::Cross(unitFrom, unitTo);
	return Quaternion(axis.x, axis.y, axis.z, 1.0f + cosine).Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
	const float cosine = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
	if (cosine > 1.0f - SameRotationTolerance)
	{
		return 0.0f;
	}
	return Mathf::Acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
	return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t)
{
	float cosine = Dot(a, b);
	// q and -q are the same rotation; pick the sign that gives the shorter arc.
	if (cosine < 0.0f)
	{
		b = Scaled(b, -1.0f);
		cosine = -cosine;
	}
	// Nearly parallel: sin(theta) would vanish, and the straight lerp is as good.
	if (cosine > 0.9995f)
	{
		return Sum(a, Scaled(Sum(b, Scaled(a, -1.0f)), t)).Normalized();
	}
	const float theta = Mathf::Acos(cosine);
	const float sine = Mathf::Sin(theta);
	const float weightA = Mathf::Sin((1.0f - t) * theta) / sine;
	const float weightB = Mathf::Sin(t * theta) / sine;
	return Sum(Scaled(a, weightA), Scaled(b, weightB)).Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
	t = Mathf::Clamp01(t);
	if (Dot(a, b) < 0.0f)
	{
		b = Scaled(b, -1.0f);
	}
	return Sum(Scaled(a, 1.0f - t), Scaled(b, t)).Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
{
	const float angle = Angle(from, to);
	if (angle == 0.0f)
	{
		return to;
	}
	return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalized() const
{
	const float magnitude = Mathf::Sqrt(Dot(*this, *this));
	if (magnitude < Mathf::Epsilon)
	{
		return Identity();
	}
	return Scaled(*this, 1.0f / magnitude);
}

Vector3 operator*(Quaternion rotation, Vector3 point)
{
	const auto matrix = internal::RotationMatrixOf(rotation.x, rotation.y, rotation.z, rotation.w, 2.0f);
	const auto& r = matrix.m;
	return {r[0][0] * point.x + r[0][1] * point.y + r[0][2] * point.z,
	        r[1][0] * point.x + r[1][1] * point.y + r[1][2] * point.z,
	        r[2][0] * point.x + r[2][1] * point.y + r[2][2] * point.z};
}

} // namespace platform::math
