/*
 * Ties the settings button to its action and publishes the overlay in the root container for as
 * long as it is enabled. Enabling resolves the players manager, registers the overlay and listens
 * for clicks; disabling undoes the last two. A click leads to the settings in a development build
 * and to the quit confirmation otherwise, whose callback acts through the players manager.
 */
#include "ui/match/overlays/ControlsOverlay.h"

#include "libs/utils/D.h"
#include "match/world/PlayersManager.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Button.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/Messages.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void ControlsOverlay::OnClickSettings()
{
	if (platform::core::Application::Current().IsDevelopmentBuild())
	{
		if (flow != nullptr)
		{
			flow->GoToGameplaySettings();
		}
		return;
	}
	if (messages != nullptr)
	{
		// The callback captures a copy of the handle and not this, so neither the overlay nor the
		// manager has to be alive when it runs.
		messages->QuitRaid(
			[players = playersManager]
			{
				if (PlayersManager* manager = players.Get())
				{
					manager->SuicideLocalHero();
				}
			});
	}
}

void ControlsOverlay::Awake()
{
	D::Assert(settingsButton.Get() != nullptr, "ControlsOverlay: the template sets no settingsButton");
	AScreen::Awake();
}

void ControlsOverlay::OnEnable()
{
	AScreen::OnEnable();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	playersManager = container.Resolve<PlayersManager>().get();
	container.RegisterInstance<ControlsOverlay>(platform::core::Handle<ControlsOverlay>(this));
	settingsButton->OnClick().AddListener(BindMethod<&ControlsOverlay::OnClickSettings>(this));
	// TODO(#61): in release builds hide the button while a TutorialManager is registered: the tutorial raid offers no
	// way out.
	settingsButton->Object().SetActive(true);
}

void ControlsOverlay::OnDisable()
{
	AScreen::OnDisable();
	settingsButton->OnClick().RemoveListener(BindMethod<&ControlsOverlay::OnClickSettings>(this));
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	// The registration may already be gone by now, so it is checked before removal.
	if (container.IsRegistred<ControlsOverlay>())
	{
		container.UnregisterInstance<ControlsOverlay>(this);
	}
}

} // namespace Zarnok::UI
