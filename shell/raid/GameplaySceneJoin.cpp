/*
 * Joins the raid scene's controller to the client's side of a raid: senses, hero control, HUD,
 * looting, warnings and AI. Awake subscribes to the controller's events, and the objects are built
 * when those arrive. Generated stashes bring up the senses early; the managers' event then builds
 * the rest around one player side, which looting and warnings draw on. From there each spawned
 * unit is handled as hero, user player or bot. OnUnloadStarted takes everything down, and also
 * runs before the senses are made, after a failed player side and on destruction.
 */
#include "shell/raid/GameplaySceneJoin.h"

#include "libs/utils/LayerInfo.h"
#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/AiComponentTypes.h"
#include "match/ai/behaviour/BotController.h"
#include "match/ai/behaviour/BotStrategist.h"
#include "match/ai/behaviour/BotsAIsConfigsContainer.h"
#include "match/ai/behaviour/MobsAIsConfigsContainer.h"
#include "match/ai/behaviour/NPCManager.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitTrees.h"
#include "match/ai/fog/FogOfWarManager.h"
#include "match/ai/fog/RaidSenses.h"
#include "match/combat/ISettingsManager.h"
#include "match/combat/control/RaidPlayerSide.h"
#include "match/combat/weapons/WeaponsManager.h"
#include "match/net/NetworkManager.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/LootSensor.h"
#include "match/world/LootingManager.h"
#include "match/world/NavigationGraph.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/room/RoomClient.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "shell/core/SignalBus.h"
#include "shell/raid/HeroResultsFeed.h"
#include "ui/framework/UiRuntime.h"
#include "ui/match/ExterminationWarningOverlay.h"
#include "ui/match/RaidHud.h"
#include "ui/match/markers/RaidMarkersFeed.h"
#include "ui/match/overlays/MapMarkerEntry.h"
#include "ui/match/overlays/MapOverlayFlow.h"
#include "ui/meta/FlowController.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Zarnok
{

// Constructor and destructor are defined here, where the headers above make the owned types
// complete, as deleting them requires.
GameplaySceneJoin::GameplaySceneJoin() = default;
GameplaySceneJoin::~GameplaySceneJoin() = default;

void GameplaySceneJoin::RegisterTypes()
{
	platform::core::DocumentTypes::RegisterComponent<GameplaySceneJoin>("GameplaySceneJoin",
	                                                                    "Zarnok.Raid.GameplaySceneJoin");
	RegisterAiComponentTypes();
}

void GameplaySceneJoin::Awake()
{
	// The controller has to sit on the same object. Without it nothing is subscribed, so none of
	// the raid's parts are ever built.
	GameplaySceneController* controller = GetComponent<GameplaySceneController>();
	if (controller == nullptr)
	{
		platform::core::Log::Error("GameplaySceneJoin: no GameplaySceneController on its object");
		return;
	}
	scene = controller;
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->LoadGroups(RaidSoundGroups);
	}
	// The four handlers capture this, so their tokens are kept for OnDestroy to remove them.
	stashesHandler = controller->OnStashesGenerated.AddCallable(
		[this]
		{
			// Clears what an earlier raid in this scene may have left before new senses replace
			// it. The flag then tells OnManagersInitialized to keep these senses.
			OnUnloadStarted();
			StartSenses();
			sensesStarted = true;
		});
	initializedHandler = controller->OnManagersInitialized.AddCallable([this] { OnManagersInitialized(); });
	unloadHandler = controller->OnUnloadStarted.AddCallable([this] { OnUnloadStarted(); });
	endHandler = controller->OnMatchEnd.AddCallable(
		[this](bool)
		{
			platform::core::SceneObject* overlay = warningOverlay.Get();
			// There is no overlay on a map without extermination, or once it has been destroyed,
			// so both the object and its component are checked.
			if (auto* warnings = overlay != nullptr ? overlay->GetComponent<ExterminationWarningOverlay>() : nullptr)
			{
				warnings->EndWarnings();
			}
		});
}

void GameplaySceneJoin::OnDestroy()
{
	// Runs while scene is still set, because the teardown reaches the statistics manager through
	// it.
	OnUnloadStarted();
	// The controller may already be gone when this object is destroyed; the handle then yields
	// null and there is nothing to unsubscribe from.
	if (GameplaySceneController* controller = scene.Get())
	{
		controller->OnStashesGenerated.Remove(stashesHandler);
		controller->OnManagersInitialized.Remove(initializedHandler);
		controller->OnUnloadStarted.Remove(unloadHandler);
		controller->OnMatchEnd.Remove(endHandler);
	}
	scene = nullptr;
}

// Needs scene to be set. The two callers run OnUnloadStarted first, so no player side still points
// into the senses being replaced.
void GameplaySceneJoin::StartSenses()
{
	const GameplaySceneController::Dependencies& services = scene->Services();
	senses = std::make_unique<RaidSenses>(RaidSenses::Dependencies{services.Units, services.Players,
	                                                               &services.Network->Channel(), services.Room,
	                                                               services.MapServices.LootContainers});
}

void GameplaySceneJoin::OnManagersInitialized()
{
	// A map with loot had the senses made after its stashes; any other raid makes them now.
	if (!std::exchange(sensesStarted, false))
	{
		OnUnloadStarted();
		StartSenses();
	}
	const GameplaySceneController::Dependencies& services = scene->Services();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	// Resolved before any object is created, so this early return leaves just the senses behind,
	// which the next teardown releases.
	const auto settings = container.Resolve<ISettingsManager>();
	if (settings == nullptr)
	{
		platform::core::Log::Error("GameplaySceneJoin: no settings manager; the hero has no control");
		return;
	}
	platform::core::SceneObject& cameraObject = platform::core::SceneObject::Create("HeroCamera");
	// The raid's view: the world markers project through the main camera.
	cameraObject.SetTag(platform::render::Camera::MainCameraTag);
	// Models the fog hides sit on the hidden render layer.
	cameraObject.AddComponent<platform::render::Camera>().SetCullingMask(~LayerInfo::HiddenRenderer().mask);
	heroCamera = cameraObject;
	// Its own object: the listener's controller keeps it above the hero, the camera's rig behind.
	platform::core::SceneObject& listenerObject = platform::core::SceneObject::Create("HeroListener");
	listenerObject.AddComponent<platform::audio::AudioListener>();
	heroListener = listenerObject;

	// These are mostly plain pointers into the scene's services and the senses, so the player side
	// must be destroyed before the senses are.
	RaidPlayerSide::Dependencies dependencies;
	dependencies.Weapons = {services.Room,     services.UnitServices.Defs, services.UnitServices.Stats,
	                        services.Vitality, services.Storage,           &senses->Noise(),
	                        services.Equipment};
	dependencies.Fog = &senses->Fog();
	dependencies.Players = services.Players;
	dependencies.Units = services.Units;
	dependencies.Channel = &services.Network->Channel();
	// The container keeps the profile's modules and the settings alive while it serves them.
	dependencies.Items = container.Resolve<TavrikLib::SharedLogic::Modules::ItemsRoutingModule>().get();
	dependencies.Settings = settings.get();
	dependencies.SignalBus = container.Resolve<Kuv::SignalBus::SignalBus>();
	dependencies.Camera = &cameraObject.AddComponent<platform::render::FollowCamera>();
	dependencies.Listener = &listenerObject;
	// Without a flow controller the Overlays dependency is not set here, and the player side is
	// still made.
	if (const auto flow = container.Resolve<UI::FlowController>())
	{
		mapFlow = std::make_unique<UI::MapOverlayFlow>(*flow);
		dependencies.Overlays = mapFlow.get();
	}
	try
	{
		playerSide = std::make_unique<RaidPlayerSide>(dependencies);
	}
	catch (const std::exception& error)
	{
		// The camera, the listener, the map flow and the senses exist by now, so the full teardown
		// removes them. The raid then gets no looting, HUD or AI from here.
		platform::core::Log::Error(std::string("GameplaySceneJoin: no player side: ") + error.what());
		OnUnloadStarted();
		return;
	}
	// Order matters from here on: looting takes the player side's weapons and the warnings its
	// camera, while the HUD and the bots receive the looting manager, which stays null on a map
	// without loot containers.
	if (services.MapServices.LootContainers != nullptr)
	{
		StartLooting();
	}
	if (services.MapServices.Extermination != nullptr)
	{
		StartWarnings(*services.MapServices.Extermination);
	}
	StartHud();
	StartAi();
}

void GameplaySceneJoin::StartHud()
{
	const auto flow = DependencyInjectionCore::ContainerHolder::Container().Resolve<UI::FlowController>();
	if (flow != nullptr)
	{
		// The HUD and the markers share one noise source, owned by the senses.
		NoiseManager* noise = senses != nullptr ? &senses->Noise() : nullptr;
		hud = std::make_unique<RaidHud>(*scene, looting.Get(), *flow, noise);
		markers = UI::RaidMarkersFeed::Create(*scene, noise);
	}
}

void GameplaySceneJoin::StartWarnings(ExterminationManager& extermination)
{
	const auto* runtime = platform::core::EngineObject::FindObjectOfType<UI::UiRuntime>();
	// The container keeps the localisation alive while it serves it.
	const auto localization =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::Localization::ILocalization>();
	// The component is created by the overlay itself; its object is what is kept, so that teardown
	// can destroy it with the other scene objects.
	warningOverlay = ExterminationWarningOverlay::Create(extermination, playerSide->Camera(), localization.get(),
	                                                     runtime != nullptr ? runtime->DefaultFont() : nullptr)
	                     .Object();
}

void GameplaySceneJoin::StartAi()
{
	const GameplaySceneController::Dependencies& services = scene->Services();
	ai = platform::core::SceneObject::Create("AIManager").AddComponent<AIManager>();
	// The master check is passed as a callback, so each call asks the room again instead of
	// relying on the answer at start-up.
	ai->Initialize([room = services.Room] { return room->IsMasterClient(); });
	// The players manager is remembered separately from scene, so teardown can unsubscribe from
	// the very object used here.
	spawns = services.Players;
	spawnHandler = services.Players->onPlayerSpawned.AddCallable(
		[this](Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event) { OnPlayerSpawned(unit, event); });
	botTrees = platform::core::ConfigAssets::Load<BotsAIsConfigsContainer>(BotsAIsConfigsContainer::Path);
	// With no trees drawBotPreset stays unset, and OnPlayerSpawned later gives bots neither a tree
	// nor a brain.
	if (botTrees == nullptr)
	{
		platform::core::Log::Error(std::string("GameplaySceneJoin: no bot trees \"") + BotsAIsConfigsContainer::Path +
		                           "\"; bots stand still");
	}
	else
	{
		// The master client announces the bots: each with a preset of its map's trees.
		services.Players->drawBotPreset = [trees = botTrees, this](const std::string& mapId)
		{ return trees->DrawPreset(mapId, presetRandom); };
	}
	const auto strategy = platform::core::ConfigAssets::Load<BotStrategistConfig>(BotStrategistConfig::Path());
	if (strategy == nullptr)
	{
		platform::core::Log::Error("GameplaySceneJoin: no bot strategist configuration; bots follow only their trees");
	}
	else if (strategy->enableStrategist)
	{
		// The strategist builds its override trees later through this factory, which holds its own
		// copy of the service pointers taken now.
		ai->EnableStrategist(*strategy, *services.Units,
		                     platform::core::EngineObject::FindObjectOfType<NavigationGraph>(),
		                     [treeServices = TreeServices()](Unit& bot, const std::string& path)
		                     { return MakeUnitTree(bot, "Override", path, treeServices); });
	}
	// A missing NPC manager is not an error: such a raid has no mobs to set up.
	NPCManager* mobs = GetComponent<NPCManager>();
	if (mobs == nullptr)
	{
		return;
	}
	mobTrees = platform::core::ConfigAssets::Load<MobsAIsConfigsContainer>(MobsAIsConfigsContainer::Path);
	if (mobTrees == nullptr)
	{
		platform::core::Log::Error(std::string("GameplaySceneJoin: no mob trees \"") + MobsAIsConfigsContainer::Path +
		                           "\"; mobs stand still");
		return;
	}
	// The mobs get a bare pointer to the trees; mobTrees keeps them alive until teardown has
	// withdrawn that pointer.
	mobs->SetAi(ai.Get(), mobTrees.get(), senses != nullptr ? &senses->Noise() : nullptr);
}

// Runs for each spawn after StartAi. The hero check and the unit type check are independent: a
// hero that is a user player gets map markers and the result feed, and is also made known to the
// AI manager.
void GameplaySceneJoin::OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event)
{
	const GameplaySceneController::Dependencies& services = scene->Services();
	if (&unit == services.Players->LocalControlledUnit())
	{
		// The extraction manager placed this client's zones when the hero became the observed unit.
		UI::AttachMapMarkerEntries(unit, services.MapServices.Extraction);
		if (services.Results != nullptr)
		{
			// The weapons manager armed the hero first: it listens to the spawns since the player side was made.
			FeedMatchResults(unit, *services.Results);
		}
	}
	AIManager* manager = ai.Get();
	if (manager != nullptr && unit.UnitType() == ZarnokProtocol::UnitAssignmentType::UserPlayer)
	{
		manager->AddPlayer(unit);
	}
	// From here on only bots continue, and only when there is both a manager to run them and a set
	// of trees to choose from.
	if (manager == nullptr || botTrees == nullptr || unit.UnitType() != ZarnokProtocol::UnitAssignmentType::BotPlayer)
	{
		return;
	}
	// On the unit: the tree and the brain go with it.
	UnitAiBehaviour* tree = MakeUnitTree(unit, "Behaviour", botTrees->TreeOf(event.botPresetId), TreeServices());
	// A failed tree leaves the unit in the raid without a brain, and it is not added to the
	// manager.
	if (tree == nullptr)
	{
		platform::core::Log::Error("GameplaySceneJoin: bot " + std::to_string(unit.ViewId()) + " stands still");
		return;
	}
	// The tree gets its places and looting before the brain takes it, and the manager sees the bot
	// last, when it is fully assembled. The looting manager is null on a map without loot
	// containers.
	tree->SetPlaces(platform::core::EngineObject::FindObjectOfType<NavigationGraph>(), services.MapServices.Extraction);
	tree->SetLooting(looting.Get(), services.Storage);
	BotController& brain = unit.Object().AddComponent<BotController>();
	brain.SetBehaviour(*tree);
	manager->AddBot(unit, brain);
}

UnitTreeServices GameplaySceneJoin::TreeServices() const
{
	const GameplaySceneController::Dependencies& services = scene->Services();
	// The noise pointer is borrowed from the senses, so users of these services must be gone
	// before the senses are reset.
	return {services.Units, services.UnitServices.Defs, senses != nullptr ? &senses->Noise() : nullptr,
	        &services.Network->Channel()};
}

// Requires the player side, whose weapons receive the ammunition that is picked up.
void GameplaySceneJoin::StartLooting()
{
	const GameplaySceneController::Dependencies& services = scene->Services();
	platform::core::SceneObject& sensorObject = platform::core::SceneObject::Create("LootSensor");
	LootSensor& sensor = sensorObject.AddComponent<LootSensor>();
	sensor.SetRadius(LootSensor::SenseRadius);
	lootSensor = sensorObject;
	LootingManager::Dependencies dependencies;
	dependencies.Channel = &services.Network->Channel();
	dependencies.Players = services.Players;
	dependencies.Units = services.Units;
	dependencies.Vitality = services.Vitality;
	dependencies.Containers = services.MapServices.LootContainers;
	dependencies.Sensor = &sensor;
	// The weapons are held through a handle, so a pick-up that arrives after they are gone does
	// nothing.
	dependencies.PickUpAmmo = [weapons = platform::core::Handle<WeaponsManager>(playerSide->Weapons())](
								  const Lootable::Ammo& ammo, Unit& collector)
	{
		if (WeaponsManager* manager = weapons.Get())
		{
			manager->SimulateAmmoPickUp(ammo, collector);
		}
	};
	// The profile's module as it is now: a reloaded profile is the one counted.
	dependencies.OwnedItemCount = [](const std::string& itemId)
	{
		const auto items = DependencyInjectionCore::ContainerHolder::Container()
		                       .Resolve<TavrikLib::SharedLogic::Modules::ItemsRoutingModule>();
		return items != nullptr ? items->GetItemCount(itemId) : 0;
	};
	looting = platform::core::SceneObject::Create("LootingManager").AddComponent<LootingManager>();
	looting->Initialize(std::move(dependencies));
	if (services.Statistics != nullptr)
	{
		// Statistics are optional; the teardown undoes this link before it destroys the looting
		// manager.
		services.Statistics->WatchLooting(looting.Get());
	}
}

// Releases users before what they use. Each part is checked and then cleared, so the method can
// run repeatedly or on a half-built raid, for example on unload and again from OnDestroy.
void GameplaySceneJoin::OnUnloadStarted()
{
	hud.reset();
	if (PlayersManager* players = spawns.Get())
	{
		players->onPlayerSpawned.Remove(spawnHandler);
		// The preset callback captures this and shares ownership of the bot trees, so it must not
		// outlive the raid.
		players->drawBotPreset = nullptr;
	}
	spawns = nullptr;
	if (NPCManager* mobs = GetComponent<NPCManager>())
	{
		// Withdrawn before mobTrees is released, since the mobs hold a bare pointer to it.
		mobs->SetAi(nullptr, nullptr, nullptr);
	}
	mobTrees = nullptr;
	botTrees = nullptr;
	if (AIManager* manager = ai.Get())
	{
		platform::core::EngineObject::Destroy(manager->Object());
	}
	ai = nullptr;
	// The looting picks ammunition up through the player side's weapons: it goes first.
	if (LootingManager* manager = looting.Get())
	{
		// scene is tested first because this may run with no controller present.
		if (BattleStatisticsManager* statistics = scene != nullptr ? scene->Services().Statistics : nullptr)
		{
			statistics->WatchLooting(nullptr);
		}
		manager->Deinitialize();
		platform::core::EngineObject::Destroy(manager->Object());
	}
	looting = nullptr;
	// The player side goes first: it was given pointers to the map flow and to the noise and fog
	// inside the senses.
	playerSide.reset();
	mapFlow.reset();
	senses.reset();
	for (platform::core::Handle<platform::core::SceneObject>* made :
	     {&warningOverlay, &lootSensor, &heroCamera, &heroListener, &markers})
	{
		// Parts that were never made, or were already destroyed with the scene, yield null and are
		// skipped.
		if (platform::core::SceneObject* object = made->Get())
		{
			platform::core::EngineObject::Destroy(*object);
		}
		*made = nullptr;
	}
}

} // namespace Zarnok
