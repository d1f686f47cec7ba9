#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/CanvasGroup.h"

namespace Tools::UI::TabGroup
{

/// A page of a tab group: fades in when selected and out when deselected (real time), active only while its
/// alpha is above 0.
class TabContent : public platform::core::Component
{
public:
	static constexpr float Damping = 15.0f;

	void SetSelected(bool selected, bool immediate);
	bool Selected() const { return selected; }
	float CurrentAlpha() const { return currentAlpha; }

protected:
	virtual void OnInitialize() {}
	virtual void OnSelected() {}
	virtual void OnDeselected() {}

	void Start() override { Initialize(); }

private:
	void Initialize();
	void Animate(float target, bool immediate);
	void Apply(float alpha);

	platform::core::Handle<platform::ui::CanvasGroup> canvasGroup;
	platform::core::RoutineHandle routine;
	float targetAlpha = 0.0f;
	float currentAlpha = 0.0f;
	bool selected = false;
	bool initialized = false;
};

} // namespace Tools::UI::TabGroup
