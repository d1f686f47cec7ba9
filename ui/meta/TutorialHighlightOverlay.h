#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Gradient.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Ease.h"
#include "ui/meta/AScreen.h"
#include "ui/meta/RectTransformExtensions.h"

#include <vector>

namespace platform::ui
{
class Button;
class Image;
class LayoutElement;
class RectTransform;
class Toggle;
} // namespace platform::ui

namespace Zarnok::UI
{

/// The darkening of the scripted tutorials, shown on the Tooltip layer: a tint over the whole interface, a parent
/// above it that lifted controls are moved under (so only they stay visible and clickable), a full-screen button
/// behind them that reports a tap anywhere, and skip controls. Lifting moves the real control and leaves an
/// invisible placeholder of its size, index and layout settings in its old place, so its screen keeps its layout;
/// putting it back undoes both. The tint is active while something is lifted. Main thread.
class TutorialHighlightOverlay final : public AScreen
{
public:
	/// One lifted control.
	struct RectTransformHighlightData
	{
		platform::core::Handle<platform::ui::RectTransform> target;
		int siblingIndex = 0;
		/// The control's own layout element, disabled while lifted.
		platform::core::Handle<platform::ui::LayoutElement> layoutElement;
		platform::core::Handle<platform::ui::RectTransform> originalParent;
		platform::core::Handle<platform::ui::RectTransform> placeholderTransform;
		/// Its placement before the lift, written back when it returns.
		RectTransformSnapshot snapshot;
	};

	static constexpr const char* PlaceholderPrefix = "PLACEHOLDER_";

	/// Registers the component for templates ("TutorialHighlightOverlay"). Once per process.
	static void RegisterTypes();

	/// Receives lifted controls (a rect above the tint).
	platform::core::Handle<platform::core::SceneObject> highlightedParent;
	platform::core::Handle<platform::core::SceneObject> tintTransform;
	platform::core::Handle<platform::ui::Image> tintImage;
	/// 0: the transparent look, 1: the dark look.
	platform::core::Gradient tintColors;
	float tintFadeDuration = 0.3f;
	platform::tween::Ease tintFadeEase = platform::tween::Ease::Unset;
	platform::core::Handle<platform::ui::Button> anywhereButton;
	/// The rect of the skip controls.
	platform::core::Handle<platform::core::SceneObject> skipControlsTransform;
	platform::core::Handle<platform::ui::Button> skipButton;
	platform::core::Handle<platform::ui::Toggle> skipToggle;

	/// A tap anywhere but on a lifted control.
	Event<> onClickAnywhere;
	/// The skip button, with the state of the remember toggle.
	Event<bool> onClickSkip;

	/// Lifts target above the tint. Lifting a control that is lifted already throws std::invalid_argument and
	/// changes nothing.
	void Highlight(platform::ui::RectTransform& target);
	/// Puts a lifted control back; one that is not lifted is ignored.
	void Dehighlight(platform::ui::RectTransform& target);
	/// Puts every lifted control back and switches the tint off.
	void DehighlightAll();
	bool IsHighlighted(const platform::ui::RectTransform& target) const;
	const std::vector<RectTransformHighlightData>& Highlighted() const { return datas; }

	void SetTransparencyImmediate(bool isTransparent);
	void SetTransparencyAnimated(bool isTransparent);
	void AlignSkipControls(platform::math::Vector2 anchorsMin, platform::math::Vector2 anchorsMax,
	                       platform::math::Vector2 pivot, platform::math::Vector2 anchoredPosition);

protected:
	void Start() override;
	void OnDestroy() override;

private:
	void OnClickAnywhere();
	void OnClickSkip();
	static void PutBack(const RectTransformHighlightData& data);
	/// Re-parents target under parent where it is on screen now, at its current size.
	static void MoveKeepingPlace(platform::ui::RectTransform& target, platform::core::Transform& parent);
	void SetTint(bool active) const;

	/// In lifting order.
	std::vector<RectTransformHighlightData> datas;
};

} // namespace Zarnok::UI
