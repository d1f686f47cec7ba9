/*
 * Turns the root curves of a clip into the relative motion between two play times. ClipRootDelta
 * collects the curves, Forward cuts the stretch at the loop boundaries, Segment measures each
 * piece in the frame at its start, and Then chains the pieces. Backward play is computed as
 * forward play and inverted. Accumulate is separate: it blends deltas by weight instead of
 * chaining them.
 */
#include "platform/anim/internal/RootMotion.h"

#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::anim::internal
{
namespace
{

/// Most loops of one clip summed in one update (a huge delta must not stall the frame).
constexpr int MaxLoops = 16;

/// The root curves of a clip: x, y, z of the position and of the Euler angles (nullptr: not animated, 0).
struct RootCurves
{
	std::array<const core::AnimationCurve*, 3> position{};
	std::array<const core::AnimationCurve*, 3> euler{};

	bool Any() const
	{
		const auto set = [](const core::AnimationCurve* curve) { return curve != nullptr; };
		return std::any_of(position.begin(), position.end(), set) || std::any_of(euler.begin(), euler.end(), set);
	}
};

// The result points into clip.Curves, so the clip must stay alive and unchanged while it is used.
// If two curves drive the same axis, the later one wins.
RootCurves FindRootCurves(const AnimationClip& clip)
{
	RootCurves curves;
	for (const ClipCurve& curve : clip.Curves)
	{
		if (!IsRootMotionBinding(curve.Binding))
		{
			continue;
		}
		const std::string& property = curve.Binding.Property;
		// Maps x, y, z to 0, 1, 2. The index stays in range because IsRootMotionBinding has
		// already checked the last character.
		const std::size_t axis = static_cast<std::size_t>(property.back() - 'x');
		(property.starts_with("localPosition") ? curves.position : curves.euler)[axis] = &curve.Curve;
	}
	return curves;
}

math::Vector3 Sample(const std::array<const core::AnimationCurve*, 3>& channels, float time)
{
	math::Vector3 value;
	for (int axis = 0; axis < 3; ++axis)
	{
		const core::AnimationCurve* curve = channels[static_cast<std::size_t>(axis)];
		value[axis] = curve != nullptr ? curve->Evaluate(time) : 0.0f;
	}
	return value;
}

/// Motion between clip times a <= b within one pass through the clip.
RootDelta Segment(const RootCurves& curves, float a, float b)
{
	// Undoing the start rotation expresses the motion along the object's own axes, whatever way
	// the curves have it facing at a.
	const math::Quaternion startInverse = math::Quaternion::Inverse(math::Quaternion::Euler(Sample(curves.euler, a)));
	RootDelta delta;
	delta.Position = startInverse * (Sample(curves.position, b) - Sample(curves.position, a));
	delta.Rotation = startInverse * math::Quaternion::Euler(Sample(curves.euler, b));
	return delta;
}

RootDelta Forward(const AnimationClip& clip, const RootCurves& curves, float from, float to)
{
	const float length = clip.Length;
	if (!clip.Loop)
	{
		// With length 2, a stretch from 1.5 to 3 counts as 1.5 to 2; one wholly past the end gives
		// no motion.
		return Segment(curves, std::clamp(from, 0.0f, length), std::clamp(to, 0.0f, length));
	}
	RootDelta total;
	// With length 2, the stretch 1.5 to 4.5 covers loops 0 to 2 and is summed as 1.5 to 2, 0 to 2
	// and 0 to 0.5. Rounding down also places negative times in the right loop.
	const int firstLoop = static_cast<int>(std::floor(from / length));
	const int lastLoop = std::min(static_cast<int>(std::floor(to / length)), firstLoop + MaxLoops);
	for (int loop = firstLoop; loop <= lastLoop; ++loop)
	{
		const float start = static_cast<float>(loop) * length;
		const float a = std::max(from, start) - start;
		const float b = std::min(to, start + length) - start;
		// A stretch ending exactly on a loop boundary leaves an empty last piece, which is
		// skipped.
		if (b > a)
		{
			total = Then(total, Segment(curves, a, b));
		}
	}
	return total;
}

} // namespace

bool IsRootMotionBinding(const CurveBinding& binding)
{
	// The size test comes first because the code below reads the last two characters:
	// "localPosition.x" splits into "localPosition", a dot and the axis.
	if (!binding.Path.empty() || binding.Component != "Transform" || binding.Property.size() < 3)
	{
		return false;
	}
	const std::string& property = binding.Property;
	const char axis = property.back();
	const bool knownAxis = axis == 'x' || axis == 'y' || axis == 'z';
	const std::string_view vector(property.data(), property.size() - 2);
	return knownAxis && property[property.size() - 2] == '.' &&
	       (vector == "localPosition" || vector == "localEulerAngles");
}

RootDelta ClipRootDelta(const AnimationClip& clip, float fromSeconds, float toSeconds)
{
	const RootCurves curves = FindRootCurves(clip);
	// The length test also protects Forward, which divides by the length.
	if (clip.Length <= 0.0f || !curves.Any() || fromSeconds == toSeconds)
	{
		return {};
	}
	if (toSeconds > fromSeconds)
	{
		return Forward(clip, curves, fromSeconds, toSeconds);
	}
	// Playing backwards undoes the forward motion over the same stretch.
	const RootDelta forward = Forward(clip, curves, toSeconds, fromSeconds);
	RootDelta backward;
	backward.Rotation = math::Quaternion::Inverse(forward.Rotation);
	// Chosen so that Then(forward, backward) cancels out: the position is turned into the end
	// frame and negated.
	backward.Position = -(backward.Rotation * forward.Position);
	return backward;
}

RootDelta Then(const RootDelta& a, const RootDelta& b)
{
	// b is measured in the frame where a ends, so a turns it first. Moving 3 ahead with a half
	// turn, then 1 ahead, ends 2 ahead.
	return {a.Position + a.Rotation * b.Position, a.Rotation * b.Rotation};
}

void Accumulate(RootDelta& sum, const RootDelta& delta, float weight)
{
	sum.Position += delta.Position * weight;
	// A turn of 90 degrees at weight 0.25 adds 22.5 degrees. Unlike in Then, positions are not
	// rotated, as all deltas share one start frame.
	sum.Rotation =
		sum.Rotation * math::Quaternion::SlerpUnclamped(math::Quaternion::Identity(), delta.Rotation, weight);
}

} // namespace platform::anim::internal
