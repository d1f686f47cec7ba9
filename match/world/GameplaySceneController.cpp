/*
 * Carries one client through a raid, from loading the map to leaving the room. LoadRoutine gathers
 * the dependencies, takes the map scene's managers, initialises everything, reports to the
 * authority and then waits for the start event and the local hero. Death, extraction and leaving
 * on request all meet in EndMatch, which acts once and starts EndRoutine to leave the room. The
 * flags startMatchReceived, matchEnded and roomLeft tie callbacks to the routines that poll them
 * each frame. UnloadRoutine stops the managers before it unloads the map scene they may live in.
 */
#include "match/world/GameplaySceneController.h"

#include "libs/utils/D.h"
#include "match/ai/effects/VisualEffectPrewarmConfig.h"
#include "match/net/INetworkManagerHost.h"
#include "match/net/NetworkManager.h"
#include "match/net/RoomProperties.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/BagsManager.h"
#include "match/world/ExterminationManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/LootContainersManager.h"
#include "match/world/MapManager.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayerStorages.h"
#include "match/world/RaidConnection.h"
#include "match/world/StashManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "match/world/VitalityManager.h"
#include "platform/audio/PlaylistController.h"
#include "platform/core/EngineObject.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/room/RoomClient.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/GameStatisticModule.h"
#include "shell/app_services/GameStatistics.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

#include <algorithm>
#include <cctype>

#include <stdexcept>
#include <string>
#include <utility>

namespace Zarnok
{

namespace
{

using Networking::RoomPropertyKeys;
using ZarnokProtocol::StartMatchEvent;

// Gives nullptr both when the key is absent and when its value has another type, so callers need a
// single test. The pointer leads into the room's own properties, so the value should be copied
// before they can change.
template <class T>
const T* RoomProperty(const platform::room::RoomClient& room, const std::string& key)
{
	const platform::room::Properties& properties = room.RoomProperties();
	const auto found = properties.find(key);
	return found == properties.end() ? nullptr : std::get_if<T>(&found->second);
}

/// The component T on the root object named name of scene; nullptr when either is missing.
template <class T>
T* RootComponent(const platform::core::Scene& scene, std::string_view name)
{
	for (platform::core::SceneObject* root : scene.RootObjects())
	{
		if (root->Name() == name)
		{
			// The first root with this name decides: if it lacks the component, later roots of the
			// same name are not tried.
			return root->GetComponent<T>();
		}
	}
	return nullptr;
}

/// Scene names come from definitions the backend may push: only plain names reach the scene loader.
bool IsPlainSceneName(const std::string& name)
{
	// The empty test is needed because all_of accepts an empty range. The cast is needed because
	// isalnum is undefined for negative char values. Map_Hollow passes, while a name with a slash,
	// dot or space is refused.
	return !name.empty() && std::all_of(name.begin(), name.end(),
	                                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

} // namespace

void GameplaySceneController::Setup(Dependencies dependencies)
{
	D::Assert(dependencies.Room != nullptr && dependencies.Network != nullptr && dependencies.Host != nullptr &&
	              dependencies.Entities != nullptr && dependencies.Vitality != nullptr &&
	              dependencies.Storage != nullptr && dependencies.Units != nullptr && dependencies.Players != nullptr,
	          "GameplaySceneController: missing dependencies");
	const auto& map = dependencies.MapServices;
	const int mapManagers = (map.Map != nullptr) + (map.Extraction != nullptr) + (map.Extermination != nullptr) +
	                        (map.LootContainers != nullptr) + (map.Stashes != nullptr) + (map.UnitStorages != nullptr) +
	                        (map.Bags != nullptr);
	// Later code tests one of these pointers, often Map, and then uses the others without a test.
	// A partial set would therefore end in a null dereference.
	D::Assert(mapManagers == 0 || mapManagers == 7, "GameplaySceneController: the map's managers go together");
	if (isSetUp)
	{
		// A repeated Setup leaves the old room first; once services is replaced, that room can no
		// longer be reached from here.
		services.Room->RemoveCallbackTarget(*this);
	}
	services = std::move(dependencies);
	services.Room->AddCallbackTarget(*this);
	isSetUp = true;
}

void GameplaySceneController::OnDestroy()
{
	if (!isSetUp)
	{
		return;
	}
	// A quitting program got the hero out already, and its shared logic may be gone by now.
	if (!quitting)
	{
		SendRadiationZone(false);
	}
	// The delegate is built again from the same method and object, which is how the channel finds
	// the one that was subscribed. Left in place, it would call into a destroyed controller.
	services.Network->Channel().Unsubscribe<StartMatchEvent>(
		platform::runtime::BindMethod<&GameplaySceneController::OnStartMatchEvent>(this));
	services.Room->RemoveCallbackTarget(*this);
	isSetUp = false;
}

bool GameplaySceneController::ReadRoomProperties()
{
	const auto* map = RoomProperty<std::string>(*services.Room, RoomPropertyKeys::MapId);
	const auto* seed = RoomProperty<int32_t>(*services.Room, RoomPropertyKeys::MapSeed);
	const auto* bots = RoomProperty<bool>(*services.Room, RoomPropertyKeys::BotsEnabled);
	// The map id and seed are required, and the fields are written only when both exist. The bots
	// flag is optional: a missing one means no bots.
	if (map == nullptr || seed == nullptr)
	{
		platform::core::Log::Error("GameplaySceneController: the room has no map id or seed");
		return false;
	}
	mapId = *map;
	mapSeed = *seed;
	enableBots = bots != nullptr && *bots;
	return true;
}

platform::core::Routine GameplaySceneController::LoadRoutine()
{
	SetLoadStatus(SceneLoadStatus::InProgress);
	// A controller that was given its dependencies through Setup keeps them; otherwise they are
	// collected from the raid connection and the components beside this one.
	if (!isSetUp && !SetupFromRaidConnection())
	{
		SetLoadStatus(SceneLoadStatus::Fail);
		co_return;
	}
	if (platform::audio::PlaylistController* music = musicPlaylist.Get())
	{
		music->StartPlaylist(MusicPlaylistName);
	}
	// Subscribed before the first wait and before this client reports itself loaded, so a start
	// event that comes early still sets startMatchReceived.
	services.Network->Channel().Subscribe<StartMatchEvent>(
		platform::runtime::BindMethod<&GameplaySceneController::OnStartMatchEvent>(this));
	if (!ReadRoomProperties())
	{
		SetLoadStatus(SceneLoadStatus::Fail);
		co_return;
	}
	if (services.LoadsMapScene)
	{
		const std::shared_ptr<platform::core::SceneOperation> mapLoad = StartMapSceneLoad();
		if (mapLoad != nullptr)
		{
			co_await mapLoad;
		}
		// Three ways to fail: the load never started, it did not succeed, or the scene holds no
		// usable map. TakeMapScene runs only after a successful load because it looks the scene up
		// by name.
		if (mapLoad == nullptr || !mapLoad->Succeeded() || !TakeMapScene())
		{
			SetLoadStatus(SceneLoadStatus::Fail);
			co_return;
		}
	}
	co_await platform::core::WaitFrame{};

	VisualEffectPrewarmConfig::PrewarmFromResources();
	// The seed is the room's, so it is the same for its clients. Set right before the managers
	// start, because a draw made in between on one client alone would shift the draws that follow
	// there.
	platform::core::GlobalRandom::InitState(mapSeed);
	InitializeManagers();
	SendOpeningMessages();

	float timeoutTimer = 0.0f;
	while (!startMatchReceived)
	{
		// Tested before waiting, so an event that already arrived skips the loop, and a limit of 0
		// fails at once. The timer uses unscaled time, so a slowed or paused game clock does not
		// stretch it.
		if (timeoutTimer >= services.StartMatchTimeout)
		{
			SetLoadStatus(SceneLoadStatus::Fail);
			platform::core::Log::Error("StartMatchEvent timeout after " + std::to_string(timeoutTimer) + " seconds!");
			co_return;
		}
		co_await platform::core::WaitFrame{};
		timeoutTimer += platform::core::Time::UnscaledDeltaTime();
	}
	// Only the master client spawns mobs, or each client would add its own. The map test matches
	// InitializeManagers, which sets the mobs up only when there is a map.
	if (services.Mobs != nullptr && services.MapServices.Map != nullptr && services.Room->IsMasterClient())
	{
		services.Mobs->SpawnMonsters();
	}
	// The authority may never spawn the hero: the same limit keeps the loading screen from staying forever.
	timeoutTimer = 0.0f;
	while (services.Players->LocalObservedUnit() == nullptr)
	{
		if (timeoutTimer >= services.StartMatchTimeout)
		{
			SetLoadStatus(SceneLoadStatus::Fail);
			platform::core::Log::Error("Local hero spawn timeout after " + std::to_string(timeoutTimer) + " seconds!");
			co_return;
		}
		co_await platform::core::WaitFrame{};
		timeoutTimer += platform::core::Time::UnscaledDeltaTime();
	}
	// Sent only once the hero exists, so a load that failed above never enters the zone.
	SendRadiationZone(true);
	if (musicPlaylist)
	{
		// The fade runs as a routine of its own, so the load reports success without waiting for
		// the music.
		StartRoutine(FadeOutMusic());
	}
	SetLoadStatus(SceneLoadStatus::Success);
}

platform::core::Routine GameplaySceneController::FadeOutMusic()
{
	// Kept from the start so that each frame scales the same value; scaling the current volume
	// would compound. Halfway through MusicFadeSeconds the volume is half of this.
	const float startVolume = musicPlaylist->Volume();
	for (float elapsed = 0.0f; elapsed < MusicFadeSeconds && musicPlaylist;
	     elapsed += platform::core::Time::UnscaledDeltaTime())
	{
		musicPlaylist->SetVolume(startVolume * (1.0f - elapsed / MusicFadeSeconds));
		co_await platform::core::WaitFrame{};
	}
	// The playlist may have gone during a wait, so the handle is read again. The explicit zero is
	// needed because the loop ends before its factor reaches 0.
	if (platform::audio::PlaylistController* music = musicPlaylist.Get())
	{
		music->SetVolume(0.0f);
		music->StopPlaylist();
	}
}

void GameplaySceneController::SendRadiationZone(bool entered) const
{
	// Without a clock or a command executor nothing is sent. The clock is tested before use
	// because calling an empty std::function throws.
	if (!services.ResultServices.NowTicks || SharedLogicCommand::CommandExecutor() == nullptr)
	{
		return;
	}
	namespace Radiation = SharedLogicCommand::RadiationModule;
	const int64_t now = services.ResultServices.NowTicks();
	if (entered)
	{
		Radiation::EnterRadiationZone(now, std::optional<std::string>(mapId));
	}
	else
	{
		Radiation::GetOutRadiationZone(now);
	}
}

void GameplaySceneController::OnApplicationQuit()
{
	// The exit is sent once here; quitting then keeps OnDestroy from sending it again.
	if (isSetUp && !quitting)
	{
		SendRadiationZone(false);
	}
	quitting = true;
}

bool GameplaySceneController::SetupFromRaidConnection()
{
	const std::shared_ptr<RaidConnection> raid =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<RaidConnection>();
	NetworkEntitiesManager* entities = GetComponent<NetworkEntitiesManager>();
	VitalityManager* vitality = GetComponent<VitalityManager>();
	StorageManager* storage = GetComponent<StorageManager>();
	UnitsManager* units = GetComponent<UnitsManager>();
	PlayersManager* players = GetComponent<PlayersManager>();
	// The five managers are looked up on this controller's own object, and each is required. The
	// components taken further down are optional, and their features are left out when they are
	// missing.
	if (raid == nullptr || raid->Room == nullptr || entities == nullptr || vitality == nullptr || storage == nullptr ||
	    units == nullptr || players == nullptr)
	{
		platform::core::Log::Error("GameplaySceneController: no raid connection or a match manager is missing");
		return false;
	}
	Dependencies dependencies;
	dependencies.Room = raid->Room;
	dependencies.Network = raid->Network;
	dependencies.Host = raid->Host;
	dependencies.Entities = entities;
	dependencies.Vitality = vitality;
	dependencies.Storage = storage;
	dependencies.Units = units;
	dependencies.Players = players;
	dependencies.Equipment = raid->Equipment;
	dependencies.UnitServices.Room = raid->Room;
	dependencies.UnitServices.Channel = &raid->Network->Channel();
	dependencies.UnitServices.Defs = raid->Defs;
	dependencies.UnitServices.Stats = raid->Stats;
	dependencies.UnitServices.LocalUnits = players;
	dependencies.UnitServices.UnitTemplate = raid->UnitTemplate;
	dependencies.PlayerServices.Room = raid->Room;
	dependencies.PlayerServices.Channel = &raid->Network->Channel();
	dependencies.PlayerServices.Units = units;
	dependencies.PlayerServices.Vitality = vitality;
	dependencies.PlayerServices.Storage = storage;
	dependencies.PlayerServices.Defs = raid->Defs;
	dependencies.Results = GetComponent<MatchResultsManager>();
	// Analytics start after the raid link: both are taken when the raid loads.
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto statistics = container.Resolve<TavrikLib::SharedLogic::Modules::GameStatisticModule>();
	const auto analytics = container.Resolve<GameStatistics>();
	// Statistics are taken only together with a results manager, since InitializeManagers hands
	// the one to the other.
	if (dependencies.Results != nullptr && statistics != nullptr && analytics != nullptr)
	{
		dependencies.Statistics = GetComponent<BattleStatisticsManager>();
		dependencies.StatisticServices.Defs = raid->Defs;
		// These are raw pointers, and the local shared pointers end with this method. Another
		// owner has to keep both objects alive for as long as the statistics manager uses them.
		dependencies.StatisticServices.Statistics = statistics.get();
		dependencies.StatisticServices.Analytics = analytics.get();
	}
	if (raid->DailyQuests != nullptr && raid->MatchResults != nullptr)
	{
		dependencies.DailyQuests = GetComponent<GameplayDailyQuestsManager>();
		dependencies.QuestServices.DailyQuests = raid->DailyQuests;
		dependencies.QuestServices.MatchResults = raid->MatchResults;
		dependencies.QuestServices.Defs = raid->Defs;
	}
	dependencies.ResultServices.Settings = &raid->Defs->CommonSettings;
	dependencies.ResultServices.NowTicks = raid->NowTicks;
	dependencies.StartMatchTimeout = raid->StartMatchTimeout;
	dependencies.Mobs = GetComponent<IMobPopulation>();
	// MapServices stays empty on this path, because those managers live in the map scene. This
	// flag makes LoadRoutine load that scene, and TakeMapScene then fills them in.
	dependencies.LoadsMapScene = true;
	Setup(std::move(dependencies));
	return true;
}

std::shared_ptr<platform::core::SceneOperation> GameplaySceneController::StartMapSceneLoad()
{
	const Definitions* defs = services.UnitServices.Defs;
	const MapDef* const* map = defs != nullptr ? defs->MapDefDict.Find(mapId) : nullptr;
	// An unknown map id and a name that is not plain end the same way: no load starts, and
	// LoadRoutine takes the null result as a failure.
	if (map == nullptr || !IsPlainSceneName((*map)->SceneName))
	{
		platform::core::Log::Error("GameplaySceneController: the map '" + mapId + "' has no loadable scene");
		return nullptr;
	}
	// Stored before the load starts, because TakeMapScene and Map find the scene by this name and
	// UnloadRoutine uses it to unload.
	mapSceneName = (*map)->SceneName;
	// Additive, so the scene that holds this controller and its managers stays loaded beside the
	// map.
	return platform::core::SceneManager::LoadSceneAsync(mapSceneName, platform::core::LoadSceneMode::Additive);
}

bool GameplaySceneController::TakeMapScene()
{
	platform::core::Scene* scene = platform::core::SceneManager::GetSceneByName(mapSceneName);
	MapManager* mapManager = scene != nullptr ? Map() : nullptr;
	// A map without spawn points is refused because SpawnPointOf falls back to point 0, which must
	// exist.
	if (mapManager == nullptr || mapManager->SpawnsCount() == 0)
	{
		platform::core::Log::Error("GameplaySceneController: the map scene '" + mapSceneName +
		                           "' did not load or has no spawn points");
		return false;
	}
	platform::core::SceneManager::SetActiveScene(*scene);
	services.SpawnPointsCount = mapManager->SpawnsCount();
	services.PlayerServices.Map = mapManager;
	// Map managers already given through Setup are kept.
	if (services.MapServices.Map == nullptr)
	{
		TakeMapManagers(*scene, *mapManager);
	}
	// The function below can outlive the map scene, so it holds a handle and not a pointer. Once
	// the map is gone it answers with a default position and no rotation.
	platform::core::Handle<MapManager> handle(*mapManager);
	services.PlayerServices.SpawnPointOf = [handle](int32_t spawnPointId)
	{
		const MapManager* spawns = handle.Get();
		if (spawns == nullptr)
		{
			return PlayersManager::SpawnPoint{{}, platform::math::Quaternion::Identity()};
		}
		// The authority picks among the announced points; anything else stands at the first.
		const int32_t index = spawnPointId >= 0 && spawnPointId < spawns->SpawnsCount() ? spawnPointId : 0;
		const platform::core::Transform& point = spawns->GetSpawn(index).GetTransform();
		return PlayersManager::SpawnPoint{point.Position(), point.Rotation()};
	};
	return true;
}

void GameplaySceneController::TakeMapManagers(const platform::core::Scene& scene, MapManager& mapManager)
{
	Dependencies::MapManagers found;
	found.Map = &mapManager;
	found.Extraction = RootComponent<ExtractionManager>(scene, "RaidEnd");
	found.Extermination = RootComponent<ExterminationManager>(scene, "RaidEnd");
	found.LootContainers = RootComponent<LootContainersManager>(scene, "LootContainers");
	found.Stashes = RootComponent<StashManager>(scene, "LootContainers");
	found.UnitStorages = RootComponent<PlayerStorages>(scene, "LootContainers");
	found.Bags = RootComponent<BagsManager>(scene, "LootContainers");
	// Collected in a local first and stored only when complete, which keeps the all-or-none rule
	// that Setup asserts. A map that lacks one of them still loads, and MapServices stays empty.
	if (found.Extraction == nullptr || found.Extermination == nullptr || found.LootContainers == nullptr ||
	    found.Stashes == nullptr || found.UnitStorages == nullptr || found.Bags == nullptr)
	{
		platform::core::Log::Warning("GameplaySceneController: the map scene '" + mapSceneName +
		                             "' lacks a raid-end or loot manager; the raid has no extraction nor loot");
		return;
	}
	services.MapServices = found;
}

MapManager* GameplaySceneController::Map() const
{
	// The name is empty before the map load and again once unloading has begun, so there is no map
	// to find at either time.
	const platform::core::Scene* scene =
		mapSceneName.empty() ? nullptr : platform::core::SceneManager::GetSceneByName(mapSceneName);
	if (scene == nullptr)
	{
		return nullptr;
	}
	for (MapManager* manager : platform::core::EngineObject::FindObjectsOfType<MapManager>())
	{
		// The search covers every loaded scene, so the comparison keeps out a map manager that
		// belongs to another one.
		if (&manager->Object().GetScene() == scene)
		{
			return manager;
		}
	}
	return nullptr;
}

void GameplaySceneController::InitializeManagers()
{
	services.Vitality->Initialize(services.Network->Channel(), *services.Entities);
	services.Storage->Initialize(services.Network->Channel());
	// Works on a copy, so the seed does not end up in the stored dependencies. The results, quests
	// and statistics below are completed in the same way.
	UnitsManager::Dependencies units = services.UnitServices;
	units.Seed = mapSeed;
	services.Units->Initialize(std::move(units));
	if (services.MapServices.Map != nullptr)
	{
		// Loot comes before mobs because the mobs are given the loot containers. Listeners of
		// OnStashesGenerated run between the two, when the mobs' own loot does not exist yet.
		InitializeLoot();
		OnStashesGenerated.Raise();
		InitializeMobs();
	}
	// Each player's equipment lies under the common key followed by the actor number, so actor 3
	// has the key ending in 3. A player without such a property yields nullptr.
	services.Storage->ImportPlayersEquipment(
		services.Room->Players(),
		[this](int32_t actor)
		{ return RoomProperty<std::vector<uint8_t>>(*services.Room,
		                                            RoomPropertyKeys::PlayersEquipment + std::to_string(actor)); });
	services.Players->Initialize(services.PlayerServices);
	// Bot places are equipped and announced in every room; the authority spawns bots only where the room wants them.
	try
	{
		services.Players->GenerateBotsEquipment(mapId, *services.Storage);
	}
	catch (const std::exception& error)
	{
		// A failure here is logged and the raid goes on, since bots are not needed to play it.
		platform::core::Log::Error(std::string("GameplaySceneController: no bot equipment: ") + error.what());
	}
	if (services.DailyQuests != nullptr)
	{
		GameplayDailyQuestsManager::Dependencies quests = services.QuestServices;
		quests.Players = services.Players;
		quests.Vitality = services.Vitality;
		// Read when the manager asks and not copied now; it therefore needs this controller to
		// stay alive.
		quests.MapId = [this] { return mapId; };
		services.DailyQuests->Initialize(std::move(quests));
	}
	if (services.Results != nullptr)
	{
		MatchResultsManager::Dependencies results = services.ResultServices;
		results.Players = services.Players;
		results.Vitality = services.Vitality;
		results.Storage = services.Storage;
		results.Room = services.Room;
		// The hero does not exist yet at this point, so it is looked up on each call. No hero, no
		// backpack or one not initialised gives an empty list. The slots are copied because the
		// span only views the storage's own memory.
		results.HeroBackpackSlots = [players = services.Players]
		{
			const Unit* hero = players->LocalControlledUnit();
			const UnitStorages* storages = hero != nullptr ? hero->GetComponent<UnitStorages>() : nullptr;
			if (storages == nullptr || storages->Backpack == nullptr || !storages->Backpack->IsInitialized())
			{
				return std::vector<int32_t>{};
			}
			const std::span<const int32_t> slots = storages->Backpack->Items();
			return std::vector<int32_t>(slots.begin(), slots.end());
		};
		services.Results->Initialize(std::move(results));
		if (services.Statistics != nullptr)
		{
			BattleStatisticsManager::Dependencies statistics = services.StatisticServices;
			statistics.Scene = this;
			statistics.Vitality = services.Vitality;
			statistics.Players = services.Players;
			statistics.Storage = services.Storage;
			statistics.Results = services.Results;
			statistics.Room = services.Room;
			services.Statistics->Initialize(std::move(statistics));
		}
	}
	if (services.MapServices.Map != nullptr)
	{
		// Comes after the players manager is initialised, because the extraction manager follows
		// the local hero's spawn to place its zones.
		InitializeRaidEnd();
	}
	// A death ends the raid as not extracted. If an extraction ended it first, EndMatch ignores
	// this call.
	heroDiedHandler =
		services.Players->onLocalHeroDied.AddCallable([this](const DamageInfoValidated&) { EndMatch(false); });
	OnManagersInitialized.Raise();
}

void GameplaySceneController::InitializeLoot()
{
	auto& map = services.MapServices;
	const Definitions& definitions = *services.UnitServices.Defs;
	// The containers come first because the bags and the stashes are both given them.
	map.LootContainers->Initialize(*services.Storage, definitions);
	map.UnitStorages->Initialize(*services.Players, *services.Storage, definitions, services.Network->Channel(),
	                             map.Bags);
	map.Bags->Initialize({services.Room, &services.Network->Channel(), services.Storage, map.LootContainers,
	                      services.Vitality,
	                      platform::core::Resources::Load<platform::core::ObjectTemplate>(BagsManager::VisualsPath)});
	map.Stashes->Initialize(*map.Map, *services.Storage, *map.LootContainers);
	try
	{
		// Runs last because it needs the stashes initialised. An out_of_range stops the stashes
		// but not the load; other exceptions pass on to the caller.
		map.Stashes->GenerateLoot();
	}
	catch (const std::out_of_range& error)
	{
		platform::core::Log::Error(std::string("GameplaySceneController: the stashes stopped: ") + error.what());
	}
}

void GameplaySceneController::InitializeMobs()
{
	if (services.Mobs == nullptr)
	{
		return;
	}
	const auto& map = services.MapServices;
	// Mobs are optional to a raid, so an exception from their setup or loot is logged and loading
	// continues.
	try
	{
		services.Mobs->Initialize({services.Room, &services.Network->Channel(), services.Units, services.Storage,
		                           services.Vitality, map.Map, map.LootContainers, services.UnitServices.Defs,
		                           services.UnitServices.Stats, services.Equipment});
		services.Mobs->GenerateLoot();
	}
	catch (const std::exception& error)
	{
		platform::core::Log::Error(std::string("GameplaySceneController: the mobs stopped: ") + error.what());
	}
}

void GameplaySceneController::InitializeRaidEnd()
{
	auto& map = services.MapServices;
	// The last member, ZoneSeed, is left unset on purpose of this call: the zones do not follow
	// the room's map seed, and each client draws its own.
	map.Extraction->Initialize({&services.Network->Channel(), services.Units, map.Map, services.Players,
	                            [this](bool extracted) { EndMatch(extracted); }, {}});
	ExterminationManager::Dependencies extermination;
	extermination.Units = services.Units;
	extermination.Vitality = services.Vitality;
	// The extermination works through the extraction manager, which is why that one is initialised
	// first.
	extermination.Extraction = map.Extraction;
	extermination.RoomTime = [room = services.Room] { return room->RoomTime(); };
	map.Extermination->Initialize(std::move(extermination));
}

std::string GameplaySceneController::LocalArmorId() const
{
	const auto found = services.Storage->playerEquipmentIds.find(services.Room->LocalActorNumber());
	// Entry 2 holds the armour as an index into the storage's items, and a negative index means
	// none is worn. An unknown player, an empty slot and an item without an id all give an empty
	// string.
	if (found == services.Storage->playerEquipmentIds.end() || found->second[2] < 0)
	{
		return {};
	}
	const auto& armor = services.Storage->items[static_cast<size_t>(found->second[2])];
	return armor.id.value_or(std::string());
}

void GameplaySceneController::SendOpeningMessages()
{
	std::string armorId = LocalArmorId();
	// The vitality data itself is thrown away; the call only shows whether the armour is known. An
	// unknown one throws out_of_range and is then reported to the authority as no armour.
	try
	{
		(void)services.Players->GetVitalityData(armorId);
	}
	catch (const std::out_of_range& error)
	{
		platform::core::Log::Warning(std::string("GameplaySceneController: ") + error.what() + "; no armour");
		armorId.clear();
	}
	Networking::MatchEventChannel& channel = services.Network->Channel();
	services.Players->SendPlayerInfoToServer(armorId);
	// Bots, level and storages describe the whole room, so only the master client sends them. The
	// others would repeat the same data.
	if (services.Room->IsMasterClient())
	{
		// Caught here so that a failure with the bots does not hold back the level info and
		// storage state below.
		try
		{
			services.Players->SendBotInfosToServer(mapId);
		}
		catch (const std::exception& error)
		{
			platform::core::Log::Error(std::string("GameplaySceneController: no bots: ") + error.what());
		}
		channel.SendToServer(ZarnokProtocol::LevelInfoEvent{services.SpawnPointsCount,
		                                                    PlayersManager::MaxParticipants, enableBots});
		services.Storage->SendStoragesStateToServer();
	}
	// Sent last, so the player info and, from the master client, the room's data go out before
	// this client calls itself loaded.
	channel.SendToServer(ZarnokProtocol::MapLoadedReport{services.Room->LocalActorNumber()});
}

void GameplaySceneController::OnStartMatchEvent(const StartMatchEvent& event)
{
	// LoadRoutine polls this flag and goes on in a later frame.
	startMatchReceived = true;
	matchStartTime = event.startTimestamp;
	if (ExterminationManager* extermination = services.MapServices.Extermination)
	{
		// Server milliseconds wrap: the difference is taken modulo 2^32.
		const auto sinceStart = static_cast<int32_t>(static_cast<uint32_t>(services.Room->ServerTimestamp()) -
		                                             static_cast<uint32_t>(event.startTimestamp));
		// The countdown is shortened by the time already gone since the start. With room time 40,
		// an extermination time of 600 and a start 2500 ms ago it ends at 637.5. Across the wrap,
		// a start at 4294967000 and a timestamp of 500 give 796 ms. Map is used without a test
		// because it is set together with Extermination.
		extermination->StartCountdown(services.Room->RoomTime() + services.MapServices.Map->ExterminationTime() -
		                              sinceStart / 1000.0);
	}
	OnMatchStart.Raise();
}

void GameplaySceneController::OnLoadFailed()
{
	// Without Setup there is no host to ask for the way back, so the failure can only be logged.
	if (!isSetUp)
	{
		platform::core::Log::Error("GameplaySceneController: the raid failed to load with no way back to meta");
		return;
	}
	services.Host->GoToMeta();
	services.Host->ShowConnectionError("Connection Error", "Server response timeout", {});
}

void GameplaySceneController::LeaveMatch()
{
	// A second request while the first is running must not start another routine, which would go
	// to meta twice.
	if (leaving)
	{
		return;
	}
	leaving = true;
	StartRoutine(LeaveRoutine());
}

platform::core::Routine GameplaySceneController::LeaveRoutine()
{
	// Leaving goes the way of an ordinary death: once it is validated, onLocalHeroDied calls
	// EndMatch(false), and that sets matchEnded. If the raid is already over, the loop below ends
	// at once.
	services.Players->SuicideLocalHero();
	float timeoutTimer = 0.0f;
	while (!matchEnded && timeoutTimer < services.StartMatchTimeout)
	{
		co_await platform::core::WaitFrame{};
		timeoutTimer += platform::core::Time::UnscaledDeltaTime();
	}
	if (!matchEnded)
	{
		platform::core::Log::Warning("GameplaySceneController: the authority did not validate the hero's death; the "
		                             "raid ends as a death here");
		EndMatch(false);
	}
	// The end routine hands the master role on and leaves the room first.
	while (!roomLeft)
	{
		// EndRoutine sets roomLeft after its end screen delay, so leaving takes at least as long
		// as a normal end.
		co_await platform::core::WaitFrame{};
	}
	services.Host->GoToMeta();
}

void GameplaySceneController::EndMatch(bool extracted)
{
	if (matchEnded)
	{
		return;
	}
	// Set before anything else is called, so a manager or listener that comes back into EndMatch
	// returns at the top and the result is registered once.
	matchEnded = true;
	// When the hero extracts, this code runs inside the extraction manager's own EndMatch
	// callback, so its Deinitialize has to cope with being called from there.
	if (services.MapServices.Extraction != nullptr)
	{
		// The raid is over here: no zone captures or reports anything any more, and the countdown announces nothing.
		services.MapServices.Extraction->Deinitialize();
	}
	if (services.MapServices.Extermination != nullptr)
	{
		services.MapServices.Extermination->Deinitialize();
	}
	if (services.Results != nullptr)
	{
		// Comes before OnMatchEnd, so listeners of that event run after the results manager has
		// been told the outcome.
		services.Results->RegisterResults(extracted);
	}
	OnMatchEnd.Raise(extracted);
	StartRoutine(EndRoutine());
}

platform::core::Routine GameplaySceneController::EndRoutine()
{
	// The role is handed over before the wait, while this client is still connected, so the room
	// keeps a working master. The first other player takes it; a master alone in the room hands it
	// to nobody.
	if (services.Room->IsMasterClient())
	{
		for (const platform::room::Player& player : services.Room->Players())
		{
			if (player.ActorNumber != services.Room->LocalActorNumber())
			{
				services.Room->SetMasterClient(player.ActorNumber);
				break;
			}
		}
	}
	co_await platform::core::WaitSeconds{EndgameScreenDelay};
	// The authority logs its table as the player leaves: the two lines compare the tables across processes.
	platform::core::Log::Info("GameplaySceneController: actor " + std::to_string(services.Room->LocalActorNumber()) +
	                          " leaves the raid with the item table " + services.Storage->Storages().Digest());
	// The order matters to those who wait: listeners of OnRoomLeft run after the disconnect, and
	// roomLeft is set last, so LeaveRoutine goes to meta only when the units are down too.
	services.Room->Disconnect();
	OnRoomLeft.Raise();
	services.Units->DeInitialize();
	roomLeft = true;
}

platform::core::Routine GameplaySceneController::UnloadRoutine()
{
	// Needs a completed Setup, because the core managers below are used without a test. The event
	// comes first, while those managers are still initialised.
	OnUnloadStarted.Raise();
	// This one test covers all the map's managers, as they are set together. After a finished raid
	// EndMatch has already stopped the first two, so their Deinitialize must accept a second call.
	if (services.MapServices.Map != nullptr)
	{
		services.MapServices.Extermination->Deinitialize();
		services.MapServices.Extraction->Deinitialize();
		services.MapServices.Bags->Deinitialize();
		services.MapServices.UnitStorages->Deinitialize();
	}
	if (services.Mobs != nullptr)
	{
		services.Mobs->Deinitialize();
	}
	services.Players->Deinitialize();
	// EndRoutine may have done this already, so it has to bear being repeated.
	services.Units->DeInitialize();
	services.Vitality->Deinitialize();
	// Storage goes down after the players, units, mobs and bags that were given it.
	services.Storage->Deinitialize();
	if (services.DailyQuests != nullptr)
	{
		services.DailyQuests->Deinitialize();
	}
	if (services.Statistics != nullptr)
	{
		services.Statistics->Deinitialize();
	}
	if (services.Results != nullptr)
	{
		services.Results->Deinitialize();
	}
	services.Network->Channel().Unsubscribe<StartMatchEvent>(
		platform::runtime::BindMethod<&GameplaySceneController::OnStartMatchEvent>(this));
	if (!mapSceneName.empty())
	{
		// The name is cleared before the wait, so Map finds nothing while the scene goes away and
		// a second unload does not ask for the same scene again.
		const std::string sceneName = std::exchange(mapSceneName, std::string());
		if (platform::core::SceneManager::GetSceneByName(sceneName) != nullptr)
		{
			const std::shared_ptr<platform::core::SceneOperation> mapUnload =
				platform::core::SceneManager::UnloadSceneAsync(sceneName);
			co_await mapUnload;
		}
	}
	services.Room->Disconnect();
	// Disconnecting may take several frames, so the routine ends only when the room no longer
	// reports itself connected.
	while (services.Room->IsConnectedAndReady())
	{
		co_await platform::core::WaitFrame{};
	}
}

void GameplaySceneController::OnPlayerLeftRoom(const platform::room::Player& player)
{
	// Nobody steers a departed player's hero any more: it leaves with the player.
	if (Unit* hero = services.Players->TryGetUnit(player.ActorNumber))
	{
		// A player without a unit, for example one who left before the hero spawned, needs nothing
		// here.
		services.Units->Despawn(*hero);
	}
}

} // namespace Zarnok
