/*
 * Draws a random path when the tween begins and then plays it back as straight segments. OnBegin
 * reads the origin and fills the offsets; ApplyProgress only interpolates between them, so no
 * random number is drawn per frame. The last offset is zero, which brings the value back to its
 * origin.
 */
#include "platform/tween/Shake.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::tween
{

using math::Mathf;
using math::Vector3;

ShakeTweener::ShakeTweener(Getter valueGetter, Setter valueSetter, float seconds, const ShakeOptions& shakeOptions,
                           core::Random& generator)
	: Tween(seconds)
	, getter(std::move(valueGetter))
	, setter(std::move(valueSetter))
	, options(shakeOptions)
	, random(generator)
{
	// Replaces the base class's default ease, so the segments take equal time.
	SetEase(Ease::Linear);
}

void ShakeTweener::OnBegin()
{
	origin = getter();
	// Counts the closing zero: Vibrato 10 over 0.5 s gives 5, so four random offsets and the
	// return.
	const int count = std::max(2, static_cast<int>(static_cast<float>(std::max(options.Vibrato, 1)) * Duration()));
	const float spread =
		Mathf::Clamp(options.Randomness, 0.0f, 180.0f) * (options.Mode == ShakeRandomnessMode::Harmonic ? 0.5f : 1.0f);
	offsets.clear();
	float angle = random.Range(0.0f, 360.0f);
	for (int i = 0; i < count - 1; ++i)
	{
		const float fade = options.FadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
		const float radians = angle * Mathf::Deg2Rad;
		Vector3 offset{std::cos(radians) * options.Strength.x * fade, std::sin(radians) * options.Strength.y * fade,
		               std::cos(radians) * options.Strength.z * fade};
		if (options.Snapping)
		{
			offset = {Mathf::Round(offset.x), Mathf::Round(offset.y), Mathf::Round(offset.z)};
		}
		offsets.push_back(offset);
		angle += 180.0f + random.Range(-spread, spread);
	}
	offsets.push_back(Vector3::Zero());
}

void ShakeTweener::ApplyProgress(float eased, int)
{
	if (offsets.empty())
	{
		return;
	}
	// Segment 0 runs from the origin to the first offset, the last one ends back at the origin.
	const float scaled = Mathf::Clamp01(eased) * static_cast<float>(offsets.size());
	// At progress 1 with 5 offsets scaled is 5, held to segment 4 at factor 1; progress 0.5 gives
	// 2.5, halfway from offsets[1] to offsets[2].
	const int segment = std::min(static_cast<int>(scaled), static_cast<int>(offsets.size()) - 1);
	const Vector3 from = segment == 0 ? Vector3::Zero() : offsets[static_cast<std::size_t>(segment - 1)];
	const Vector3 to = offsets[static_cast<std::size_t>(segment)];
	setter(origin + Vector3::LerpUnclamped(from, to, scaled - static_cast<float>(segment)));
}

} // namespace platform::tween
