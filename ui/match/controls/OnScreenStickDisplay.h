#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"

#include <array>
#include <memory>

namespace platform::tween
{
class Tween;
}

namespace platform::ui
{
class CanvasGroup;
class RectTransform;
} // namespace platform::ui

namespace Zarnok::UI
{

class OnScreenStick;

/// The look of an on-screen stick: fades its canvas group and resizes its (square) background between the idle
/// and the capturing state when the stick's capture changes, and may move a handle along the stick's direction.
/// Runs after all updates; tweens on game time. Main thread only.
class OnScreenStickDisplay final : public platform::core::Component
{
public:
	float AlphaIdling() const { return alphaSpan.x; }
	float AlphaCapturing() const { return alphaSpan.y; }
	/// Background side, canvas units.
	float SizeIdling() const { return sizeSpan.x; }
	float SizeCapturing() const { return sizeSpan.y; }
	/// The fade and the size tween, in that order (null before the first animation).
	std::array<std::shared_ptr<platform::tween::Tween>, 2> Tweens() const { return {fadeTween, sizeTween}; }

	/// Sets the state's alpha and background size at once.
	void SetState(bool capturing);
	/// Tweens to the state's alpha and size over the fade duration, replacing running tweens.
	void AnimateState(bool capturing);

protected:
	/// Asserts that the source, the canvas group, the background and, for a controlled handle, the pivot and the
	/// handle are set; a look without them switches itself off first.
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;
	void LateUpdate() override;

private:
	friend void RegisterControlsComponentTypes();

	void KillTweens();

	platform::core::Handle<OnScreenStick> source;
	bool controlHandle = false;
	platform::core::Handle<platform::ui::RectTransform> pivotTransform;
	platform::core::Handle<platform::ui::RectTransform> handleTransform;
	platform::core::Handle<platform::ui::RectTransform> backgroundTransform;
	platform::core::Handle<platform::ui::CanvasGroup> viewCanvas;
	/// Seconds.
	float fadeDuration = 0.3f;
	/// Eased progress over progress, both 0..1.
	platform::core::AnimationCurve fadeEase = platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
	/// x idle, y capturing.
	platform::math::Vector2 alphaSpan{0.5f, 1.0f};
	platform::math::Vector2 sizeSpan{150.0f, 200.0f};

	bool wasCapturing = false;
	std::shared_ptr<platform::tween::Tween> fadeTween;
	std::shared_ptr<platform::tween::Tween> sizeTween;
};

} // namespace Zarnok::UI
