/*
 * Opens matchmaking on a click, looking up the flow controller at that moment instead of holding
 * on to it.
 */
#include "ui/meta/mainmenu/MatchmakingButton.h"

#include "platform/core/DocumentTypes.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"

namespace Zarnok::UI
{

void MatchmakingButton::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<MatchmakingButton>("MatchmakingButton",
		                                                                    "Zarnok.UI.MatchmakingButton");
		return true;
	}();
	(void)registered;
}

void MatchmakingButton::OnPointerClick(platform::ui::PointerEventData& /*eventData*/)
{
	// The local shared pointer keeps the controller alive during the call. If none is resolved,
	// the click does nothing.
	if (const std::shared_ptr<FlowController> flow =
	        DependencyInjectionCore::ContainerHolder::Container().Resolve<FlowController>())
	{
		flow->GoToMatchMaking();
	}
}

} // namespace Zarnok::UI
