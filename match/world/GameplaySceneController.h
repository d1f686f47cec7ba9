#pragma once

#include "libs/utils/Event.h"
#include "match/world/BattleStatisticsManager.h"
#include "match/world/GameplayDailyQuestsManager.h"
#include "match/world/IMobPopulation.h"
#include "match/world/MatchResultsManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/UnitsManager.h"
#include "platform/core/Handle.h"
#include "platform/room/IRoomCallbacks.h"
#include "shell/core/SceneController.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio
{
class PlaylistController;
}
namespace platform::core
{
class Scene;
class SceneOperation;
}
namespace Zarnok::Networking
{
class INetworkManagerHost;
class NetworkManager;
} // namespace Zarnok::Networking
namespace ZarnokProtocol
{
struct StartMatchEvent;
}

namespace Zarnok
{

class BagsManager;
class EquipmentManager;
class ExterminationManager;
class ExtractionManager;
class LootContainersManager;
class MapManager;
class NetworkEntitiesManager;
class PlayerStorages;
class StashManager;
class StorageManager;
class VitalityManager;

/// The root of the gameplay scene: runs one raid on this client. Its load reads the room's map, seed and bots
/// properties, seeds the engine's generator, initialises the match managers in their fixed order, imports every
/// player's equipment into the item table, exchanges the opening messages with the authority and waits, each wait
/// at most StartMatchTimeout seconds of unscaled time, for the start event and then for the local hero; a time-out
/// or a room without a map id or seed fails the load (back to meta with a message box). The raid ends once, on
/// the local hero's death or an extraction; a player's hero leaves with the player. Main thread only.
class GameplaySceneController final : public SceneController, public platform::room::IRoomCallbacks
{
public:
	/// What the controller drives; every pointer must outlive it.
	struct Dependencies
	{
		platform::room::RoomClient* Room = nullptr;
		Networking::NetworkManager* Network = nullptr;
		Networking::INetworkManagerHost* Host = nullptr;
		NetworkEntitiesManager* Entities = nullptr;
		VitalityManager* Vitality = nullptr;
		StorageManager* Storage = nullptr;
		UnitsManager* Units = nullptr;
		PlayersManager* Players = nullptr;
		/// Builds the firearms' stats with their passive buffs.
		const EquipmentManager* Equipment = nullptr;
		/// Registers the raid's result when it ends; none where a test plays without the meta game.
		MatchResultsManager* Results = nullptr;
		/// Scores the daily quests of the raid; none without the meta game.
		GameplayDailyQuestsManager* DailyQuests = nullptr;
		/// Counts the raid's statistics and sends its analytics events; none without the meta game and analytics.
		BattleStatisticsManager* Statistics = nullptr;
		/// The map scene's managers: all of them, or none for a raid without a map scene.
		struct MapManagers
		{
			MapManager* Map = nullptr;
			ExtractionManager* Extraction = nullptr;
			ExterminationManager* Extermination = nullptr;
			LootContainersManager* LootContainers = nullptr;
			StashManager* Stashes = nullptr;
			PlayerStorages* UnitStorages = nullptr;
			BagsManager* Bags = nullptr;
		} MapServices;
		/// The units manager's and the players manager's own dependencies; the seed is the room's.
		UnitsManager::Dependencies UnitServices;
		PlayersManager::Dependencies PlayerServices;
		/// The match results manager's; its players, vitality, storage and room are the ones above.
		MatchResultsManager::Dependencies ResultServices;
		/// The daily quests manager's; its players, vitality and map id are the ones of this raid.
		GameplayDailyQuestsManager::Dependencies QuestServices;
		/// The statistics manager's; the scene, players, vitality, storage, results and room are this raid's.
		BattleStatisticsManager::Dependencies StatisticServices;
		/// The raid's mobs on a map scene; none for a raid without mobs. Without it, Load takes the one on this object.
		IMobPopulation* Mobs = nullptr;
		/// Spawn points of the map, told to the authority.
		int32_t SpawnPointsCount = 0;
		/// Seconds; ZarnokConfig::StartMatchTimeout.
		float StartMatchTimeout = 30.0f;
		/// The room's map scene (MapDef::SceneName of "mpid", from UnitServices.Defs) is loaded beside this one
		/// first, and its MapManager gives the spawn points; off where the caller placed the map itself.
		bool LoadsMapScene = false;
	};

	/// Seconds between the end of the raid and leaving the room.
	float EndgameScreenDelay = 2.0f;
	/// The scene's music: its raid playlist plays while the raid loads and fades out when the hero is in.
	platform::core::Handle<platform::audio::PlaylistController> musicPlaylist;
	static constexpr const char* MusicPlaylistName = "Raid";
	static constexpr float MusicFadeSeconds = 1.0f;

	/// Takes the dependencies and listens to the room client; call before Load. Without it, Load takes them from
	/// the root container's RaidConnection and the managers on this object, and loads the map scene.
	void Setup(Dependencies dependencies);

	/// Ends the raid for this client: registers its result, raises OnMatchEnd, hands the master role on, leaves the room after
	/// EndgameScreenDelay and despawns the units. Only the first call does anything.
	void EndMatch(bool extracted);
	bool MatchEnded() const { return matchEnded; }
	/// The player leaves the raid: the local hero dies by its own hand, the raid ends as that death (its result
	/// registered), then the meta scene loads. Without a validated death within StartMatchTimeout seconds of
	/// unscaled time the raid ends as a death here. After the raid's end it only loads the meta scene.
	void LeaveMatch();

	const std::string& MapId() const { return mapId; }
	int32_t MapSeed() const { return mapSeed; }
	/// The authority's start time stamp (room server milliseconds).
	int32_t MatchStartTime() const { return matchStartTime; }

	/// Back to the meta scene with the message box "Connection Error" / "Server response timeout".
	void OnLoadFailed() override;

	void OnPlayerLeftRoom(const platform::room::Player& player) override;
	/// The hero is out of the raid's radiation zone.
	void OnApplicationQuit() override;

	/// What the controller drives (after Load took them from the raid connection).
	const Dependencies& Services() const { return services; }

	/// Raised during the managers' initialisation right after the stashes were drawn from the seeded generator and
	/// before the mobs are: the map's noise traps are drawn here, so that every client draws in the same order.
	/// The units manager stands; the players manager is not initialised yet. Only on a map with loot.
	Event<> OnStashesGenerated;
	/// Raised at the end of the managers' initialisation: the players manager is initialised, nothing spawned yet.
	Event<> OnManagersInitialized;
	/// Raised first when the scene starts to unload, while every manager still stands.
	Event<> OnUnloadStarted;
	Event<> OnMatchStart;
	/// Raised with the extracted flag when the raid ends.
	Event<bool> OnMatchEnd;
	/// Raised once the end routine has left the room, EndgameScreenDelay after the raid's end, while the units, the
	/// results and the statistics still stand: the raid's end screens open here.
	Event<> OnRoomLeft;

protected:
	platform::core::Routine LoadRoutine() override;
	platform::core::Routine UnloadRoutine() override;
	void OnDestroy() override;

private:
	void OnStartMatchEvent(const ZarnokProtocol::StartMatchEvent& event);
	/// Reads "mpid", "seed" and "bots"; false (logged) when the map id or the seed is missing or mistyped.
	bool ReadRoomProperties();
	/// Setup from the root container's RaidConnection; false (logged) when there is none.
	bool SetupFromRaidConnection();
	/// Starts loading the scene of mapId's MapDef beside this one; nullptr (logged) for an unknown map or a scene
	/// name that is not a plain identifier.
	std::shared_ptr<platform::core::SceneOperation> StartMapSceneLoad();
	/// Makes the loaded map scene active and takes its spawn points, and its managers when none were given; false
	/// (logged) when it has no spawn points.
	bool TakeMapScene();
	/// The map scene's managers from its root objects "RaidEnd" and "LootContainers"; none (logged) when one is
	/// missing.
	void TakeMapManagers(const platform::core::Scene& scene, MapManager& mapManager);
	/// The first MapManager of the map scene; nullptr before it loaded.
	MapManager* Map() const;
	void InitializeManagers();
	/// The stashes, rolled before anything else joins the item table; the units' storages and the bags.
	void InitializeLoot();
	/// The mobs planned and their loot rolled, right after the stashes; a design error is logged and stops only them.
	void InitializeMobs();
	/// The extraction manager and the extermination countdown.
	void InitializeRaidEnd();
	void SendOpeningMessages();
	std::string LocalArmorId() const;
	platform::core::Routine EndRoutine();
	platform::core::Routine LeaveRoutine();
	/// Fades the music to silence over MusicFadeSeconds of real time, then stops it.
	platform::core::Routine FadeOutMusic();
	/// The hero enters the map's radiation zone (true) or gets out of it, at the raid clock's now; nothing
	/// without the meta game's clock and commands.
	void SendRadiationZone(bool entered) const;

	Dependencies services;
	bool isSetUp = false;
	std::string mapId;
	int32_t mapSeed = 0;
	bool enableBots = false;
	bool startMatchReceived = false;
	int32_t matchStartTime = 0;
	bool matchEnded = false;
	bool leaving = false;
	/// Set once the end routine has left the room.
	bool roomLeft = false;
	bool quitting = false;
	/// Name of the loaded map scene; empty while none is loaded.
	std::string mapSceneName;
	Event<const DamageInfoValidated&>::Handler heroDiedHandler;
};

} // namespace Zarnok
