#pragma once

#include "platform/tween/Ease.h"
#include "ui/match/controls/JoystickWidget.h"

#include <memory>

namespace platform::tween
{
class Tween;
}

namespace platform::ui
{
class CanvasGroup;
}

namespace Zarnok::UI
{

/// A joystick that can be switched off, dims instead of hiding while inactive, lets its base drift toward a
/// pointer held beyond the radius, and may grow its background while touched. Main thread only.
class TagTeamJoystick final : public JoystickWidget
{
public:
	/// Touch enabled and touched.
	bool HasTouch() const { return enabled && JoystickWidget::HasTouch(); }
	/// Whether the stick counts as touched at all (the component itself stays enabled: Component::SetEnabled is
	/// the engine's switch).
	void SetTouchEnabled(bool touchable) { enabled = touchable; }
	/// Background side while touched, canvas units.
	void SetBGMaxSize(float size) { bgMaxSize = size; }

	/// Alpha 1 while active, the disabled alpha otherwise; the base stays visible.
	void SetJoystickActive(bool active) override;
	/// Tweens the background to the touched size (replacing a running background tween).
	void AnimateExpand();
	/// Tweens the background back to its size at start (replacing a running background tween).
	void AnimateCollapse();

	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;

protected:
	void Start() override;
	void OnDisable() override;
	void Update() override;

private:
	friend void RegisterControlsComponentTypes();

	void AnimateBackground(platform::math::Vector2 size, float duration, platform::tween::Ease ease);

	platform::core::Handle<platform::ui::CanvasGroup> canvasGroup;
	float disabledAlpha = 0.5f;
	/// Drift of the base in pixels per second per radius of overdraft.
	float overdraftSpeed = 1.0f;
	bool animate = false;
	platform::core::Handle<platform::ui::RectTransform> bg;
	float bgMaxSize = 0.0f;
	platform::tween::Ease bgExpandAnimateEase = platform::tween::Ease::OutQuad;
	float bgExpandAnimateTime = 0.2f;
	platform::tween::Ease bgCollapseAnimateEase = platform::tween::Ease::OutQuad;
	float bgCollapseAnimateTime = 0.2f;
	platform::math::Vector2 bgStartSize;
	bool enabled = true;
	std::shared_ptr<platform::tween::Tween> bgTween;
};

} // namespace Zarnok::UI
