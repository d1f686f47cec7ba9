#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

#include <memory>
#include <vector>

namespace platform::tween
{
class Tween;
}

namespace Zarnok::UI
{

/// The colours a NewButton gives its graphics in the normal and the disabled state.
struct BGColors
{
	platform::math::Color Primary = platform::math::Color::White();
	platform::math::Color Disabled = platform::math::Color::White();
};

/// The screens' button: its states are short tweens of its scale and of its graphics' alpha instead of tints; it
/// may recolour its graphics for the normal and disabled states (labels stay white), and raises onClickSound on
/// pointer down, before the click. Main thread.
class NewButton final : public platform::ui::Selectable,
						public platform::ui::IPointerClickHandler,
						public platform::ui::ISubmitHandler
{
public:
	static constexpr float StateTweenSeconds = 0.1f;
	static constexpr float PressedScale = 0.97f;
	static constexpr float PressedAlpha = 0.7f;

	/// Registers the component for templates ("NewButton": "m_TargetGraphics", "m_OverrideColors", "m_BGColors").
	static void RegisterTypes();

	std::vector<platform::core::Handle<platform::ui::Graphic>> targetGraphics;
	bool overrideColors = false;
	BGColors bgColors;
	/// Raised on pointer down while active and interactable.
	Event<> onClickSound;

	platform::ui::UIEvent<>& OnClick() { return onClick; }
	/// Raises the click while active and interactable.
	void Press();

	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerClick(platform::ui::PointerEventData& eventData) override;
	void OnSubmit() override;

protected:
	void DoStateTransition(SelectionState newState, bool instant) override;

private:
	bool CanPress() const { return IsActiveAndEnabled() && IsInteractable(); }
	/// Scale and alpha tweens towards the state's look; the previous state's tweens stop where they are.
	void TweenTo(float scale, float alpha);
	void Recolour(const platform::math::Color& color) const;
	platform::core::Routine ShowStateAfterFade();

	platform::ui::UIEvent<> onClick;
	std::vector<std::shared_ptr<platform::tween::Tween>> stateTweens;
};

} // namespace Zarnok::UI
