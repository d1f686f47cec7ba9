#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"

#include <memory>

namespace platform::tween
{
class Tween;
}

namespace platform::ui
{
class Button;
class Image;
class RectTransform;
} // namespace platform::ui

/// One star of the rate-the-app window: its click raises OnClick with the star; it shows lit or unlit at once, or
/// lights up with a colour and a grow animation. Main thread.
class RateUsRatingButton final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Button> _Button;
	/// The star image's own rect unless set.
	platform::core::Handle<platform::ui::RectTransform> _ImageTransform;
	platform::core::Handle<platform::ui::Image> _Image;
	platform::math::Color _OffColor = platform::math::Color::Gray();
	platform::math::Color _OnColor = platform::math::Color::Yellow();
	/// The uniform scale the lighting animation grows the star to.
	float _OnScale = 1.2f;
	/// Seconds of the lighting animation.
	float _Duration = 0.2f;

	/// Raised with this star on a click.
	Event<RateUsRatingButton&> OnClick;

	void OnButtonClick() { OnClick.Raise(*this); }
	void DisplayAsSelected() { Display(_OnColor); }
	void DisplayAsDeselected() { Display(_OffColor); }
	/// The colour over _Duration of game time and the scale over _Duration of real time.
	void AnimateSelection();

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	void Display(const platform::math::Color& color);
	void KillTweens();

	std::shared_ptr<platform::tween::Tween> _ColorTweener;
	std::shared_ptr<platform::tween::Tween> _ScaleTweener;
};
