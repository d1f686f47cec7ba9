#pragma once

#include "platform/input/OnScreenControl.h"
#include "platform/ui/EventInterfaces.h"

#include <optional>

namespace platform::ui
{

/// The input system's on-screen button pressed by touch (or the mouse): a pointer going down on its object presses
/// it, the up of that same pointer releases it; other pointers are ignored while it is held. Disabling releases.
/// Main thread only.
class OnScreenButtonTouch final : public input::OnScreenButton, public IPointerDownHandler, public IPointerUpHandler
{
public:
	/// Registers the type for documents as "OnScreenButton" (full name "Platform.UI.OnScreenButton") with the field
	/// "controlPath". Once per process: later calls do nothing.
	static void RegisterTypes();

	void OnPointerDown(PointerEventData& eventData) override;
	void OnPointerUp(PointerEventData& eventData) override;

protected:
	void OnDisable() override;

private:
	std::optional<int> pressingPointer;
};

} // namespace platform::ui
