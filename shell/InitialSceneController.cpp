/*
 * Fetches the services while the scene loads, then sends the player on from the success hook.
 * LoadRoutine fills the two members that OnLoadSucceded reads, so the hook does nothing when it
 * runs without the app manager.
 */
#include "shell/InitialSceneController.h"

#include "platform/core/DocumentTypes.h"
#include "shared_logic/modules/UserIdentityModule.h"
#include "shell/AppManager.h"
#include "shell/Container.h"
#include "shell/ContainerHolder.h"
#include "platform/core/Log.h"

namespace Zarnok
{

void InitialSceneController::RegisterTypes()
{
	// The initialiser of a function-local static runs once, so repeated calls do not register the
	// component again.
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
	co_await platform::core::WaitFrame{};
	co_await platform::core::WaitFrame{};
	SetLoadStatus(SceneLoadStatus::Success);
}

void InitialSceneController::OnLoadSucceded()
{
	if (appManager == nullptr)
	{
		return;
	}
	appManager->GoToMeta();
	// A missing identity service counts as a tutorial not passed: the player still goes to meta,
	// but gets the message as well.
	if (identity != nullptr && identity->TutorialPassed_Gameplay())
	{
		return;
	}
	platform::core::Log::Warning("The gameplay tutorial is not in this build: the new player goes to the meta scene");
	appManager->ShowTutorialRaidUnavailable();
}

} // namespace Zarnok
