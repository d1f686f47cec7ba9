/*
 * Evaluates a colour gradient from two independent key lists. SetKeys, which the key-list
 * constructor also uses, checks and sorts the lists; Evaluate relies on that order when it
 * searches each list and then joins the colour with the separately found alpha.
 */
#include "platform/core/Gradient.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <string>

namespace platform::core
{

namespace
{

template <typename Key>
void CheckAndSortKeys(std::vector<Key>& keys, const char* kind)
{
	Assert(keys.size() <= Gradient::MaximumKeys, std::string("Gradient has more than 8 ") + kind + " keys");
	for (const Key& key : keys)
	{
		Assert(key.time >= 0.0f && key.time <= 1.0f, std::string("Gradient ") + kind + " key time outside 0..1");
	}
	// Stable, so keys sharing a time keep the caller's order, which decides the value on each side
	// of a hard step.
	std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Evaluates one key list; Value reads a key's value and Mix blends two values.
template <typename Key, typename Value, typename Mix>
auto EvaluateKeys(const std::vector<Key>& keys, float time, GradientMode mode, Value value, Mix mix)
{
	// Needs a non-empty, sorted list. The two early returns leave time strictly between the first
	// and last key, so the search below finds neither begin nor end.
	if (time <= keys.front().time)
	{
		return value(keys.front());
	}
	if (time >= keys.back().time)
	{
		return value(keys.back());
	}
	const auto next = std::lower_bound(keys.begin(), keys.end(), time,
	                                   [](const Key& key, float searched) { return key.time < searched; });
	if (mode == GradientMode::Fixed || next->time == time)
	{
		return value(*next);
	}
	const Key& previous = *(next - 1);
	// The divisor is above zero because previous lies before time and next after it. With keys at
	// 0.2 and 0.6, time 0.3 gives a blend of 0.25.
	const float blend = (time - previous.time) / (next->time - previous.time);
	return mix(value(previous), value(*next), blend);
}

} // namespace

Gradient::Gradient()
	: colorKeys{{math::Color::White(), 0.0f}, {math::Color::White(), 1.0f}}
	, alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}}
{
}

Gradient::Gradient(std::vector<GradientColorKey> initialColorKeys, std::vector<GradientAlphaKey> initialAlphaKeys,
                   GradientMode initialMode)
	: mode(initialMode)
{
	SetKeys(std::move(initialColorKeys), std::move(initialAlphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> newColorKeys, std::vector<GradientAlphaKey> newAlphaKeys)
{
	// Both lists are checked before either member is replaced.
	CheckAndSortKeys(newColorKeys, "colour");
	CheckAndSortKeys(newAlphaKeys, "alpha");
	colorKeys = std::move(newColorKeys);
	alphaKeys = std::move(newAlphaKeys);
}

math::Color Gradient::Evaluate(float time) const
{
	// NaN fails the comparison and becomes 0, so it never reaches the key search.
	const float t = time > 0.0f ? std::min(time, 1.0f) : 0.0f;
	math::Color color = math::Color::White();
	if (!colorKeys.empty())
	{
		color = EvaluateKeys(
			colorKeys, t, mode, [](const GradientColorKey& key) { return key.color; },
			[](math::Color a, math::Color b, float blend) { return math::Color::LerpUnclamped(a, b, blend); });
	}
	float alpha = 1.0f;
	if (!alphaKeys.empty())
	{
		alpha = EvaluateKeys(
			alphaKeys, t, mode, [](const GradientAlphaKey& key) { return key.alpha; },
			[](float a, float b, float blend) { return a + (b - a) * blend; });
	}
	return color.WithAlpha(alpha);
}

} // namespace platform::core
