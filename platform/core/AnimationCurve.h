#pragma once

#include <vector>

namespace platform::core
{

/// One key of a curve. Tangents are slopes (value units per time unit); an infinite tangent on either side of a
/// segment makes that segment hold the left key's value (a step).
struct Keyframe
{
	float time = 0.0f;
	float value = 0.0f;
	float inTangent = 0.0f;
	float outTangent = 0.0f;

	bool operator==(const Keyframe&) const = default;
};

/// A curve through keyframes with cubic Hermite segments, clamped to the first key's value before it and the last
/// key's value after it. Design data reaches it as a plain key list: build one with AnimationCurve(keys).
class AnimationCurve
{
public:
	/// No keys: evaluates to 0.
	AnimationCurve() = default;
	/// Keys in any order; they are stably sorted by time. Asserts that every time is finite.
	explicit AnimationCurve(std::vector<Keyframe> keys);

	/// Straight line from (timeStart, valueStart) to (timeEnd, valueEnd); both keys carry its slope (0 when the
	/// times are equal).
	static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
	/// S-shaped curve between the two points with flat tangents at both ends.
	static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

	/// The curve's value at time: 0 with no keys, the single key's value with one, clamped outside the keys
	/// (NaN gives the first key's value).
	float Evaluate(float time) const;
	/// Inserts a key with flat tangents, keeping the keys sorted (after keys of equal time). Returns its index.
	/// Asserts that time is finite.
	int AddKey(float time, float value);
	/// Sorted by time.
	const std::vector<Keyframe>& Keys() const { return keys; }
	int Length() const { return static_cast<int>(keys.size()); }

	bool operator==(const AnimationCurve&) const = default;

private:
	std::vector<Keyframe> keys;
};

} // namespace platform::core
