/*
 * Wraps, bounces, eases and rounds single floats. Repeat is the base of the angle code: DeltaAngle
 * turns its result into a signed turn, which LerpAngle and MoveTowardsAngle then follow. Nothing
 * is kept between calls, so a caller of SmoothDamp must hold currentVelocity and pass it back each
 * step.
 */
#include "platform/math/Mathf.h"

#include "platform/math/internal/VectorMath.h"

namespace platform::math
{

float Mathf::LerpAngle(float a, float b, float t)
{
	return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::Repeat(float t, float length)
{
	// The clamp absorbs rounding: a tiny negative t plus length can round to length itself, so
	// length is a possible result.
	return Clamp(t - Floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length)
{
	return length - Abs(Repeat(t, length * 2.0f) - length);
}

float Mathf::DeltaAngle(float current, float target)
{
	// From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
	float delta = Repeat(target - current, 360.0f);
	if (delta > 180.0f)
	{
		delta -= 360.0f;
	}
	return delta;
}

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
	if (Abs(target - current) <= maxDelta)
	{
		return target;
	}
	return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta)
{
	const float delta = DeltaAngle(current, target);
	if (-maxDelta < delta && delta < maxDelta)
	{
		return target;
	}
	return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t)
{
	t = Clamp01(t);
	t = -2.0f * t * t * t + 3.0f * t * t;
	return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
	// Negated so that a NaN deltaTime returns here too.
	if (!(deltaTime > 0.0f))
	{
		return current;
	}
	// Critically damped spring; limiting the distance it sees to maxSpeed * smoothTime caps its speed.
	smoothTime = Max(0.0001f, smoothTime);
	const float omega = 2.0f / smoothTime;
	const float decay = internal::SmoothDampDecay(omega, deltaTime);
	const float maxChange = maxSpeed * smoothTime;
	const float change = Clamp(current - target, -maxChange, maxChange);
	const float limitedTarget = current - change;
	const float temp = (currentVelocity + omega * change) * deltaTime;
	currentVelocity = (currentVelocity - omega * temp) * decay;
	float output = limitedTarget + (change + temp) * decay;
	// Passing the target would bounce back; stop on it instead.
	if ((target - current > 0.0f) == (output > target))
	{
		output = target;
		currentVelocity = 0.0f;
	}
	return output;
}

float Mathf::Round(float value)
{
	const float floor = Floor(value);
	// The fractional part of a float is exact, so the comparison with one half is exact too.
	const float fraction = value - floor;
	if (fraction < 0.5f)
	{
		return floor;
	}
	if (fraction > 0.5f)
	{
		return floor + 1.0f;
	}
	// Exact halves: 2.5 keeps floor 2, 3.5 goes from 3 to 4. NaN and infinities also land here,
	// since their fraction is NaN, and adding 1 leaves them as they are.
	return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

} // namespace platform::math
