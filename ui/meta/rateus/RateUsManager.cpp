/*
 * Decides on start whether to ask for a rating, shows the window and handles its answers. Start
 * resolves the two services first, since ShouldShow answers false without the statistics and
 * ShowRateUsWindow does nothing without the flow. The answers come back through callbacks and go
 * out as shared logic commands.
 */
#include "ui/meta/rateus/RateUsManager.h"

#include "platform/services/LinkOpener.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/GameStatisticModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/rateus/RateUsWindow.h"

#include <algorithm>

namespace
{

platform::services::IProcessSpawner* spawnerOverride = nullptr;

platform::services::IProcessSpawner& Spawner()
{
	static platform::services::PosixProcessSpawner desktop;
	return spawnerOverride != nullptr ? *spawnerOverride : desktop;
}

} // namespace

// With the default threshold of 2, a total of one extraction gives false and two give true,
// provided the session flags and the recorded answers allow it.
bool RateUsManager::ShouldShow() const
{
	if (_GameStatisticModule == nullptr || _GameStatisticModule->AppRated() || _GameStatisticModule->AppRateRefused())
	{
		return false;
	}
	if (!ExtractedThisSession || NotShowThisSession)
	{
		return false;
	}
	return _GameStatisticModule->TotalExtractions() >= _ExtractionsThreshold;
}

void RateUsManager::ShowRateUsWindow()
{
	if (_FlowController == nullptr)
	{
		return;
	}
	auto* window =
		dynamic_cast<RateUsWindow*>(_FlowController->Show<"RateUsWindow">(Zarnok::UI::GuiScreenType::Overlay));
	if (window != nullptr)
	{
		// The callbacks hold a bare this, so the manager has to be alive whenever the window calls
		// them.
		window->SetCallbacks([this](int32_t stars) { OnRated(stars); }, [this] { OnRateLater(); },
		                     [this] { OnRateRefuse(); });
	}
	// The flag is static and outlives this component, so a later start of the scene in the same
	// run does not ask again.
	NotShowThisSession = true;
}

void RateUsManager::OnRated(int32_t stars)
{
	SharedLogicCommand::GameStatisticModule::SetAppRated(std::clamp(stars, 1, 5));
	// With the default threshold of 4, three stars are just recorded, while four are recorded and
	// open the page.
	if (stars >= _OpenUrlRatingThreshold)
	{
		platform::services::LinkOpener(Spawner()).OpenUrl(_GooglePlayLink);
	}
}

void RateUsManager::OnRateRefuse()
{
	SharedLogicCommand::GameStatisticModule::RefuseRateApp();
}

void RateUsManager::SetProcessSpawner(platform::services::IProcessSpawner* spawner)
{
	spawnerOverride = spawner;
}

void RateUsManager::Start()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	_FlowController = container.Resolve<Zarnok::UI::FlowController>();
	_GameStatisticModule = container.Resolve<TavrikLib::SharedLogic::Modules::GameStatisticModule>();
	if (ShouldShow())
	{
		ShowRateUsWindow();
	}
}
