/*
 * Resolves the services in the load routine, lets two frames pass, then picks the player's next
 * place in OnLoadSucceded. That method reads the fields the routine filled, so it relies on the
 * load having run first.
 */
#include "shell/scenes/InitialSceneController.h"

#include "match/net/NetworkManager.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "shared_logic/modules/UserIdentityModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "shell/scenes/AppManager.h"
#include "ui/meta/FlowController.h"

namespace Zarnok
{

void InitialSceneController::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<InitialSceneController>("InitialSceneController",
		                                                                         "Zarnok.InitialSceneController");
		return true;
	}();
	(void)registered;
}

platform::core::Routine InitialSceneController::LoadRoutine()
{
	SetLoadStatus(SceneLoadStatus::InProgress);
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	appManager = container.Resolve<AppManager>();
	identity = container.Resolve<TavrikLib::SharedLogic::Modules::UserIdentityModule>();
	network = container.Resolve<Networking::NetworkManager>();
	flow = container.Resolve<UI::FlowController>();
	co_await platform::core::WaitFrame{};
	co_await platform::core::WaitFrame{};
	SetLoadStatus(SceneLoadStatus::Success);
}

void InitialSceneController::OnLoadSucceded()
{
	// Both exits through GoToMeta and the tutorial fallback need the scene switcher, so without it
	// nothing is started.
	if (appManager == nullptr)
	{
		return;
	}
	// A null identity counts as a tutorial not yet passed and falls through to the raid path.
	if (identity != nullptr && identity->TutorialPassed_Gameplay())
	{
		appManager->GoToMeta();
		return;
	}
	if (network == nullptr)
	{
		platform::core::Log::Error("InitialSceneController: no room link for the tutorial raid: going to the meta scene");
		appManager->GoToMeta();
		return;
	}
	if (flow != nullptr)
	{
		// This path does not go through AppManager, so the window is raised here, before the
		// matchmaking call.
		flow->ShowSceneLoading(true);
	}
	network->RunTutorialMatchmaking();
}

} // namespace Zarnok
