/*
 * Publishes a raid's managers in the root container and switches the HUD overlays on the match's
 * events. The constructor registers the services before it shows any overlay, since the screens
 * take the managers from the container. Hero assignment then opens the playing overlays, match end
 * hides them and leaving the room opens the summary. The destructor detaches the handlers,
 * withdraws the registrations and last clears the gameplay screens.
 */
#include "ui/match/RaidHud.h"

#include "match/ai/noise/NoiseManager.h"
#include "match/world/BagsManager.h"
#include "match/world/BattleStatisticsManager.h"
#include "match/world/ExterminationManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/LootContainersManager.h"
#include "match/world/LootingManager.h"
#include "match/world/MapManager.h"
#include "match/world/MatchResultsManager.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayerStorages.h"
#include "match/world/PlayersManager.h"
#include "match/world/StashManager.h"
#include "match/world/StorageManager.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityManager.h"
#include "platform/runtime/Delegate.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/meta/FlowController.h"

namespace Zarnok
{

namespace
{

DependencyInjectionCore::Container& Root()
{
	return DependencyInjectionCore::ContainerHolder::Container();
}

} // namespace

RaidHud::RaidHud(GameplaySceneController& sceneController, LootingManager* looting, UI::FlowController& flowController,
                 NoiseManager* noise)
	: scene(sceneController)
	, players(sceneController.Services().Players)
	, flow(flowController)
{
	const GameplaySceneController::Dependencies& services = sceneController.Services();
	const GameplaySceneController::Dependencies::MapManagers& map = services.MapServices;
	Register(&sceneController);
	Register(services.Players);
	Register(services.Units);
	Register(services.Vitality);
	Register(services.Storage);
	Register(services.Entities);
	Register(services.Results);
	Register(services.Statistics);
	Register(map.Map);
	Register(map.Extraction);
	Register(map.Extermination);
	Register(map.LootContainers);
	Register(map.Stashes);
	Register(map.UnitStorages);
	Register(map.Bags);
	Register(looting);
	Register(noise);

	endHandler = platform::runtime::BindMethod<&RaidHud::OnMatchEnd>(this);
	sceneController.OnMatchEnd.Add(endHandler);
	flowController.Show<"GameplayNotificationsOverlay">(UI::GuiScreenType::Overlay);
	roomLeftHandler = platform::runtime::BindMethod<&RaidHud::OnRoomLeft>(this);
	sceneController.OnRoomLeft.Add(roomLeftHandler);
	heroHandler = platform::runtime::BindMethod<&RaidHud::OnHeroAssigned>(this);
	// Subscribed before the current value is read: a hero assigned earlier raised its event before
	// this handler existed, and the check below makes up for it. Players must be set here,
	// although Register accepts null.
	players->LocalControlledUnitReference().onAssigned.Add(heroHandler);
	if (Unit* hero = players->LocalControlledUnitReference().Value())
	{
		OnHeroAssigned(hero);
	}
}

RaidHud::~RaidHud()
{
	// The handlers are bound to this object, so they come off before it goes.
	if (PlayersManager* manager = players.Get())
	{
		manager->LocalControlledUnitReference().onAssigned.Remove(heroHandler);
	}
	if (GameplaySceneController* controller = scene.Get())
	{
		controller->OnMatchEnd.Remove(endHandler);
		controller->OnRoomLeft.Remove(roomLeftHandler);
	}
	for (const std::function<void()>& unregister : unregisterSteps)
	{
		unregister();
	}
	if (UI::FlowController* screens = flow.Get())
	{
		screens->ClearScreens_Gameplay();
	}
}

// A null manager leaves neither a registration nor an undo step, so the destructor touches just
// what was registered.
template <class T>
void RaidHud::Register(T* instance)
{
	if (instance == nullptr)
	{
		return;
	}
	Root().RegisterInstance<T>(platform::core::Handle<T>(instance));
	// The captured pointer is compared, not dereferenced, so the step can run after the object is
	// destroyed. If raid B registers its manager before raid A's HUD goes, A's step finds B's
	// pointer and leaves it in place.
	unregisterSteps.push_back(
		[instance]
		{
			DependencyInjectionCore::Container& container = Root();
			// A later raid's registration stays; one whose object is gone resolves to none and goes too.
			const std::shared_ptr<T> registered = container.TryResolve<T>();
			if (container.IsRegistred<T>() && (registered == nullptr || registered.get() == instance))
			{
				container.Unregister<T>();
			}
		});
}

// Runs again on a later assignment, so Show may be asked for overlays that are already open.
void RaidHud::OnHeroAssigned(Unit* /*hero*/)
{
	UI::FlowController* screens = flow.Get();
	if (screens == nullptr)
	{
		return;
	}
	screens->Show<"ControlsOverlay">(UI::GuiScreenType::Overlay);
	screens->Show<"HUDMarkersOverlay">(UI::GuiScreenType::Overlay);
	screens->Show<"ObjectivesOverlay">(UI::GuiScreenType::Overlay);
}

void RaidHud::OnMatchEnd(bool /*extracted*/)
{
	UI::FlowController* screens = flow.Get();
	if (screens == nullptr)
	{
		return;
	}
	// The list also covers SettingsOverlay and MapOverlay, which this class does not open;
	// GameplayNotificationsOverlay is not in it and is left alone here.
	for (const std::string_view name : PlayingOverlays)
	{
		screens->Hide(name, true);
	}
}

void RaidHud::OnRoomLeft()
{
	if (UI::FlowController* screens = flow.Get())
	{
		screens->GoToSummaryWindow();
	}
}

} // namespace Zarnok
