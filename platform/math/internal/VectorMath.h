#pragma once

#include "platform/math/Mathf.h"

#include <cmath>

// Rules shared by the float vector types, written once so Vector2, Vector3 and Vector4 cannot drift apart.
namespace platform::math::internal
{

/// Lengths at or below this normalise to the zero vector.
inline constexpr float NormalizeThreshold = 1e-5f;
/// Angles are 0 when sqrt(|a|^2 |b|^2) is below this.
inline constexpr double AngleThreshold = 1e-15;

/// vector / |vector|, or the zero vector when |vector| <= NormalizeThreshold.
template <typename Vector>
Vector NormalizedOf(Vector vector)
{
	const float magnitude = vector.Magnitude();
	return magnitude > NormalizeThreshold ? vector / magnitude : Vector{};
}

/// Unsigned angle in degrees from a dot product and both squared lengths. The product of the squared lengths is
/// taken in double so long or tiny vectors neither overflow nor underflow it.
inline float AngleDegrees(float dot, float sqrMagnitudeA, float sqrMagnitudeB)
{
	const double root = std::sqrt(static_cast<double>(sqrMagnitudeA) * static_cast<double>(sqrMagnitudeB));
	if (root < AngleThreshold)
	{
		return 0.0f;
	}
	const float cosine = Mathf::Clamp(static_cast<float>(dot / root), -1.0f, 1.0f);
	return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

/// Decay factor of one SmoothDamp step of a critically damped spring with angular frequency omega (1/s) over
/// deltaTime seconds: exp(-omega * deltaTime) approximated by 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
inline float SmoothDampDecay(float omega, float deltaTime)
{
	const float omegaTime = omega * deltaTime;
	return 1.0f / (1.0f + omegaTime + 0.48f * omegaTime * omegaTime + 0.235f * omegaTime * omegaTime * omegaTime);
}

template <typename Vector>
Vector MoveTowardsOf(Vector current, Vector target, float maxDistanceDelta)
{
	const Vector toTarget = target - current;
	const float sqrDistance = toTarget.SqrMagnitude();
	if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
	{
		return target;
	}
	return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

template <typename Vector>
Vector ClampMagnitudeOf(Vector vector, float maxLength)
{
	const float sqrMagnitude = vector.SqrMagnitude();
	if (sqrMagnitude > maxLength * maxLength)
	{
		return vector / Mathf::Sqrt(sqrMagnitude) * maxLength;
	}
	return vector;
}

} // namespace platform::math::internal
