#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Shake.h"
#include "ui/framework/tweeners/UITweener.h"

namespace platform::ui
{
class CanvasGroup;
class Graphic;
class RectTransform;
class UIParticles;
class UIShine;
} // namespace platform::ui

namespace Zarnok::UI
{

/// Fades a canvas group or a graphic from fromAlpha to toAlpha. Set-up resets both targets that are set; only
/// the one targetType names is animated.
class GenericAlphaTweener final : public GenericTweener
{
public:
	enum class TargetType
	{
		CanvasGroup = 0,
		Graphic = 1,
	};

	TargetType targetType = TargetType::CanvasGroup;
	platform::core::Handle<platform::ui::CanvasGroup> targetCanvasGroup;
	platform::core::Handle<platform::ui::Graphic> targetGraphic;
	float fromAlpha = 0.0f;
	float toAlpha = 1.0f;

protected:
	void SetupPlay() override;
	std::shared_ptr<platform::tween::Tween> CreateTween() override;
};

/// Scales a pivot's local scale from the "from" to the "to" values, uniform (scalars) or per axis (vectors).
class GenericScaleTweener final : public GenericTweener
{
public:
	platform::core::Handle<platform::ui::RectTransform> pivot;
	bool isUniform = true;
	platform::math::Vector3 fromScaleVector{1.0f, 1.0f, 1.0f};
	platform::math::Vector3 toScaleVector{0.95f, 0.95f, 0.95f};
	float fromScaleScalar = 1.0f;
	float toScaleScalar = 0.95f;

protected:
	void SetupPlay() override;
	std::shared_ptr<platform::tween::Tween> CreateTween() override;
};

/// Sweeps a shine effect's factor from valueSpan.x to valueSpan.y.
class GenericShineTweener final : public GenericTweener
{
public:
	platform::core::Handle<platform::ui::UIShine> shiner;
	/// x: the start factor, y: the end factor.
	platform::math::Vector2 valueSpan{0.0f, 1.0f};

protected:
	std::shared_ptr<platform::tween::Tween> CreateTween() override;
};

/// Shakes a pivot's anchored position (no ease).
class GenericShakeTweener final : public UITweener
{
public:
	platform::core::Handle<platform::ui::RectTransform> pivot;
	float duration = 0.7f;
	/// Canvas units.
	float strength = 5.0f;
	int vibrato = 20;
	float randomness = 5.0f;
	bool snapping = false;
	bool fadeOut = true;
	platform::tween::ShakeRandomnessMode randomnessMode = platform::tween::ShakeRandomnessMode::Harmonic;

protected:
	std::shared_ptr<platform::tween::Tween> CreateTween() override;
};

/// Plays a UI particle emitter: the tween starts the emitter and lasts as long as the emitter's own duration. Stop
/// also stops the emitter; its live particles finish.
class GenericParticlesTweener final : public UITweener
{
public:
	platform::core::Handle<platform::ui::UIParticles> particles;

	void Stop() override;

protected:
	std::shared_ptr<platform::tween::Tween> CreateTween() override;
};

} // namespace Zarnok::UI
