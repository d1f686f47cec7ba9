#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Graphic.h"

namespace platform::ui
{

/// Tints of the default state transition.
struct ColorBlock
{
	math::Color NormalColor = math::Color::White();
	math::Color HighlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
	math::Color PressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
	math::Color SelectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
	math::Color DisabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
	/// Seconds of the colour fade (drawing fades; the colour value is set at once).
	float FadeDuration = 0.1f;
};

/// Base of the controls: interactable (its own flag AND every ancestor canvas group), and the states normal,
/// highlighted (pointer over), pressed, selected and disabled, delivered to DoStateTransition whenever they change.
class Selectable : public core::Component,
				   public IPointerDownHandler,
				   public IPointerUpHandler,
				   public IPointerEnterHandler,
				   public IPointerExitHandler,
				   public ISelectHandler,
				   public IDeselectHandler
{
public:
	enum class SelectionState
	{
		Normal,
		Highlighted,
		Pressed,
		Selected,
		Disabled,
	};

	bool Interactable() const { return interactable; }
	void SetInteractable(bool value);
	/// Own flag and every ancestor canvas group's interactable.
	bool IsInteractable() const;
	const ColorBlock& Colors() const { return colors; }
	void SetColors(const ColorBlock& value) { colors = value; }
	/// Graphic the default transition tints (none: no tint).
	Graphic* TargetGraphic() const { return targetGraphic.Get(); }
	void SetTargetGraphic(Graphic* value) { targetGraphic = value; }
	SelectionState CurrentSelectionState() const { return state; }

	void OnPointerDown(PointerEventData& eventData) override;
	void OnPointerUp(PointerEventData& eventData) override;
	void OnPointerEnter(PointerEventData& eventData) override;
	void OnPointerExit(PointerEventData& eventData) override;
	void OnSelect() override;
	void OnDeselect() override;

protected:
	/// Called on every state change; instant is true when no fade should play. The default tints the target
	/// graphic with the colour of the state.
	virtual void DoStateTransition(SelectionState newState, bool instant);
	void OnEnable() override;
	/// Recomputes the state (after a change of interactable, press, hover or selection).
	void UpdateState(bool instant);

private:
	friend struct UiTypeRegistration;

	core::Handle<Graphic> targetGraphic;
	ColorBlock colors;
	SelectionState state = SelectionState::Normal;
	bool interactable = true;
	bool pointerInside = false;
	bool pointerDown = false;
	bool selected = false;
};

} // namespace platform::ui
