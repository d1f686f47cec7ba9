/*
 * Evaluates a curve through keyframes by cubic Hermite interpolation. The constructor sorts the
 * keys by time and AddKey inserts in place, so Evaluate can rely on the order for its binary
 * search. Outside the key range the nearest end value holds.
 */
#include "platform/core/AnimationCurve.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <cmath>

namespace platform::core
{

namespace
{
void AssertFiniteTime(float time)
{
	// A NaN time would break the ordering that sorting and searching depend on.
	Assert(std::isfinite(time), "Curve key time must be finite");
}

bool EarlierTime(const Keyframe& a, const Keyframe& b)
{
	return a.time < b.time;
}

float HermiteSegment(const Keyframe& from, const Keyframe& to, float time)
{
	// An infinite tangent makes a step: the earlier value holds until the next key. The formula
	// below would give infinity or NaN.
	if (std::isinf(from.outTangent) || std::isinf(to.inTangent))
	{
		return from.value;
	}
	const float span = to.time - from.time;
	const float s = (time - from.time) / span;
	const float s2 = s * s;
	const float s3 = s2 * s;
	const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
	const float h10 = s3 - 2.0f * s2 + s;
	const float h01 = -2.0f * s3 + 3.0f * s2;
	const float h11 = s3 - s2;
	// Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. From
	// value 0 at time 0 to 10 at time 2 with flat tangents, time 1 gives s = 0.5 and the result 5.
	return h00 * from.value + h10 * from.outTangent * span + h01 * to.value + h11 * to.inTangent * span;
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> curveKeys) : keys(std::move(curveKeys))
{
	for (const Keyframe& key : keys)
	{
		AssertFiniteTime(key.time);
	}
	// Stable, so keys with equal times keep the order they were given in.
	std::stable_sort(keys.begin(), keys.end(), EarlierTime);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
	// Using the slope of the line at both ends makes the cubic straight. Equal times get slope 0
	// to avoid dividing by zero.
	const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
	return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
	return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const
{
	if (keys.empty())
	{
		return 0.0f;
	}
	if (!(time > keys.front().time)) // also NaN
	{
		return keys.front().value;
	}
	if (time >= keys.back().time)
	{
		return keys.back().value;
	}
	// First key strictly after time; the one before it is at or before time, so the span is positive.
	const auto next = std::upper_bound(keys.begin(), keys.end(), time,
	                                   [](float value, const Keyframe& key) { return value < key.time; });
	// The two range checks above ensure that next is neither the first key nor the end.
	return HermiteSegment(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(float time, float value)
{
	AssertFiniteTime(time);
	const Keyframe key{time, value, 0.0f, 0.0f};
	// A new key goes behind existing ones of the same time: adding time 1 to keys at 0, 1, 2 gives
	// index 2.
	const auto index = std::upper_bound(keys.begin(), keys.end(), key, EarlierTime) - keys.begin();
	keys.insert(keys.begin() + index, key);
	return static_cast<int>(index);
}

} // namespace platform::core
