#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "ui/match/markers/FloatingTextDesignId.h"

#include <string>

namespace Zarnok::UI
{

/// The look of one kind of floating text: its colour and font material and which of the move, fade, scale and
/// shake animations it plays over animationDuration. Curves run over the normalised animation time 0..1.
struct FloatingTextDesign
{
	FloatingTextDesignId id = FloatingTextDesignId::DEFAULT;
	platform::math::Color color = platform::math::Color::White();
	/// Font material name; empty: the default UI material.
	std::string material;
	bool animateMove = false;
	bool animateFade = false;
	/// Ease of the fade; its value at 0 times the colour's alpha is the starting alpha.
	platform::core::AnimationCurve fadeCurve = platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
	bool animateScale = false;
	/// Uniform scale at the start (x) and at the end (y) of the scale animation.
	platform::math::Vector2 scaleSpan{0.1f, 1.0f};
	/// Ease from scaleMin to scaleMax.
	platform::core::AnimationCurve scaleCurve = platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
	bool animateShake = false;
	/// Seconds every animation of the design lasts.
	float animationDuration = 0.8f;

	float ScaleMin() const { return scaleSpan.x; }
	float ScaleMax() const { return scaleSpan.y; }
};

} // namespace Zarnok::UI
