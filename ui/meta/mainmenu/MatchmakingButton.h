#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace Zarnok::UI
{

/// The main menu's raid button: a click opens the matchmaking screen through the flow controller.
class MatchmakingButton final : public platform::core::Component, public platform::ui::IPointerClickHandler
{
public:
	/// Registers the component for templates ("MatchmakingButton"). Once per process.
	static void RegisterTypes();

	void OnPointerClick(platform::ui::PointerEventData& eventData) override;
};

} // namespace Zarnok::UI
