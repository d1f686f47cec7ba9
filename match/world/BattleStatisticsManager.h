#pragma once

#include "libs/utils/Event.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::room
{
class RoomClient;
}
namespace TavrikLib::SharedLogic::Modules
{
class GameStatisticModule;
}

namespace Zarnok
{

class Definitions;
class GameStatistics;
class GameplaySceneController;
class Lootable;
class LootingManager;
class MatchResultsManager;
class PlayersManager;
class StorageManager;
class VitalityManager;

/// What killed the local hero.
enum class DeathCause : int32_t
{
	Self = 0,
	Player = 1,
	Bot = 2,
	Mob = 3,
	Extraction = 4,
};

/// Counts what the local player did in one raid (time, kills by kind, damage dealt and received, what killed the
/// hero) from the authority's validated hits, and the stashes the local player opened, records started games and
/// extractions in the profile's statistics and sends the raid's analytics events: "RaidStart" at the start, "RaidEvac"
/// or "PlayerDeath" and "KillCount" at the end. A component of the gameplay scene; main thread only.
class BattleStatisticsManager final : public platform::core::Component
{
public:
	struct Dependencies
	{
		GameplaySceneController* Scene = nullptr;
		VitalityManager* Vitality = nullptr;
		PlayersManager* Players = nullptr;
		StorageManager* Storage = nullptr;
		MatchResultsManager* Results = nullptr;
		platform::room::RoomClient* Room = nullptr;
		const Definitions* Defs = nullptr;
		const TavrikLib::SharedLogic::Modules::GameStatisticModule* Statistics = nullptr;
		GameStatistics* Analytics = nullptr;
	};

	/// Subscribes to the raid's start and end and to validated hits and deaths; asserts the dependencies.
	void Initialize(Dependencies dependencies);
	/// Undoes Initialize and stops watching the looting; a second call does nothing.
	void Deinitialize();
	/// Counts the stashes whose inspection looting finishes for the local player from now on; nullptr stops.
	void WatchLooting(LootingManager* looting);

	int32_t RaidTimeInSeconds() const { return raidTimeInSeconds; }
	int32_t MonstersKilled() const { return monstersKilled; }
	int32_t BotPlayersKilled() const { return botPlayersKilled; }
	int32_t UserPlayersKilled() const { return userPlayersKilled; }
	int32_t PlayersKilled() const { return botPlayersKilled + userPlayersKilled; }
	int32_t DamageDealt() const { return damageDealt; }
	int32_t DamageReceived() const { return damageReceived; }
	DeathCause Cause() const { return deathCause; }
	/// Ids of the stashes the local player finished inspecting, each once, in that order.
	const std::vector<int32_t>& OpenedChests() const { return openedChests; }
	/// Set by the end-of-match screen.
	bool DroneRecharged = false;
	bool DroneUsed = false;

private:
	void OnMatchStart();
	void OnMatchEnd(bool extracted);
	void OnEntityDamaged(const DamageInfoValidated& damage);
	void OnEntityDied(const DamageInfoValidated& damage);
	void OnInspectionFinished(const Lootable& lootable);
	/// The definition ids of the local player's four slots as the raid started ("" for an empty slot).
	std::vector<std::string> StartEquipmentIds() const;
	int32_t MatchNumber() const;

	Dependencies services;
	bool isInitialized = false;
	int32_t raidTimeInSeconds = 0;
	int32_t monstersKilled = 0;
	int32_t botPlayersKilled = 0;
	int32_t userPlayersKilled = 0;
	int32_t damageDealt = 0;
	int32_t damageReceived = 0;
	DeathCause deathCause = DeathCause::Self;
	std::vector<int32_t> openedChests;
	platform::core::Handle<LootingManager> looting;
	Event<Lootable&>::Handler inspectionHandler;
	Event<>::Handler startHandler;
	Event<bool>::Handler endHandler;
	Event<const DamageInfoValidated&>::Handler damagedHandler;
	Event<const DamageInfoValidated&>::Handler diedHandler;
};

} // namespace Zarnok
