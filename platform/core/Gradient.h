#pragma once

#include "platform/math/Color.h"

#include <vector>

namespace platform::core
{

struct GradientColorKey
{
	/// Alpha of this colour is ignored; alpha comes from the alpha keys.
	math::Color color;
	/// 0..1
	float time = 0.0f;

	bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey
{
	float alpha = 1.0f;
	/// 0..1
	float time = 0.0f;

	bool operator==(const GradientAlphaKey&) const = default;
};

/// Blend: linear interpolation between neighbouring keys. Fixed: each key's value holds from just after the
/// previous key up to and including its own time (the value at t is that of the first key at or after t).
enum class GradientMode
{
	Blend,
	Fixed,
};

/// Colour over 0..1 from colour keys and alpha keys (evaluated separately). Design data reaches it as plain key
/// lists: build one with Gradient(colorKeys, alphaKeys, mode).
class Gradient
{
public:
	static constexpr std::size_t MaximumKeys = 8;

	/// Opaque white everywhere (white at 0 and 1, alpha 1 at 0 and 1), blend mode.
	Gradient();
	/// Keys in any order (stably sorted by time). Asserts at most MaximumKeys of each kind, times in 0..1.
	/// An empty colour list evaluates as white, an empty alpha list as alpha 1.
	Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode);

	/// Colour at time, t clamped to 0..1 (NaN reads as 0); before the first key that key's value, after the last
	/// the last key's.
	math::Color Evaluate(float time) const;

	/// Replaces both key lists, with the same checks as the constructor.
	void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
	const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
	const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys; }
	GradientMode Mode() const { return mode; }
	void SetMode(GradientMode newMode) { mode = newMode; }

	bool operator==(const Gradient&) const = default;

private:
	std::vector<GradientColorKey> colorKeys;
	std::vector<GradientAlphaKey> alphaKeys;
	GradientMode mode = GradientMode::Blend;
};

} // namespace platform::core
