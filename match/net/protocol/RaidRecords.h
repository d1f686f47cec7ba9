#pragma once

// Match events of raid set-up, spawning and the events between clients.

#include "match/net/protocol/MemoryFormatters.h"
#include "match/net/protocol/ProtocolEnums.h"
#include "match/net/protocol/SharedRecords.h"
#include "platform/math/Vector3.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZarnokProtocol
{

/// Code 9, master client to authority: the room entered its gameplay phase. Always 0x90.
struct MapLoadEvent
{
	friend bool operator==(const MapLoadEvent&, const MapLoadEvent&) = default;
};
ZARNOK_WIRE_RECORD(MapLoadEvent);

/// Code 8, every client to authority: the sender's map has loaded.
struct MapLoadedReport
{
	int32_t actorNumber = 0;

	friend bool operator==(const MapLoadedReport&, const MapLoadedReport&) = default;
};
ZARNOK_WIRE_RECORD(MapLoadedReport, ZARNOK_WIRE_KEY(0, actorNumber));

/// Code 29, master client to authority.
struct LevelInfoEvent
{
	int32_t spawnPointsCount = 0;
	/// The room's player limit (6).
	int32_t maxPlayers = 0;
	bool fillWithBots = false;

	friend bool operator==(const LevelInfoEvent&, const LevelInfoEvent&) = default;
};
ZARNOK_WIRE_RECORD(LevelInfoEvent, ZARNOK_WIRE_KEY(0, spawnPointsCount), ZARNOK_WIRE_KEY(1, maxPlayers),
                   ZARNOK_WIRE_KEY(2, fillWithBots));

/// Code 6, master client to authority: every storage of the raid in ascending id.
struct MapStorageInfoEvent
{
	std::optional<std::vector<StorageInfo>> storageInfos;

	friend bool operator==(const MapStorageInfoEvent&, const MapStorageInfoEvent&) = default;
};
ZARNOK_WIRE_RECORD(MapStorageInfoEvent, ZARNOK_WIRE_KEY(0, storageInfos));

/// Code 27, authority to clients: the room server's millisecond timestamp at which the match started (it wraps, so
/// it may be negative).
struct StartMatchEvent
{
	int32_t startTimestamp = 0;

	friend bool operator==(const StartMatchEvent&, const StartMatchEvent&) = default;
};
ZARNOK_WIRE_RECORD(StartMatchEvent, ZARNOK_WIRE_KEY(0, startTimestamp));

/// Code 28, client to authority: one player's or bot's unit.
struct PlayerInfoEvent
{
	/// For a bot: above every player's actor number, one up per bot.
	int32_t actorNumber = 0;
	int32_t viewId = 0;
	int32_t unitDefIndex = 0;
	UnitAssignmentType type = UnitAssignmentType::None;
	/// -1 when no configuration fits.
	int32_t botPresetId = 0;
	VitalityData vitalityData;
	int32_t botNicknameIndex = 0;

	friend bool operator==(const PlayerInfoEvent&, const PlayerInfoEvent&) = default;
};
ZARNOK_WIRE_RECORD(PlayerInfoEvent, ZARNOK_WIRE_KEY(0, actorNumber), ZARNOK_WIRE_KEY(1, viewId),
                   ZARNOK_WIRE_KEY(2, unitDefIndex), ZARNOK_WIRE_KEY(3, type), ZARNOK_WIRE_KEY(4, botPresetId),
                   ZARNOK_WIRE_KEY(5, vitalityData), ZARNOK_WIRE_KEY(6, botNicknameIndex));

/// Code 16, authority to clients: a player's or bot's unit is placed.
struct PlayerSpawnEvent
{
	int32_t actorNumber = 0;
	int32_t viewId = 0;
	int32_t unitDefIndex = 0;
	UnitAssignmentType type = UnitAssignmentType::None;
	int32_t spawnPointId = 0;
	int32_t genrefId = 0;
	int32_t backpackStorageId = 0;
	/// 4 slots.
	int32_t equipmentStorageId = 0;
	int32_t botPresetId = 0;
	VitalityData vitalityData;
	int32_t botNicknameIndex = 0;

	friend bool operator==(const PlayerSpawnEvent&, const PlayerSpawnEvent&) = default;
};
ZARNOK_WIRE_RECORD(PlayerSpawnEvent, ZARNOK_WIRE_KEY(0, actorNumber), ZARNOK_WIRE_KEY(1, viewId),
                   ZARNOK_WIRE_KEY(2, unitDefIndex), ZARNOK_WIRE_KEY(3, type), ZARNOK_WIRE_KEY(4, spawnPointId),
                   ZARNOK_WIRE_KEY(5, genrefId), ZARNOK_WIRE_KEY(6, backpackStorageId),
                   ZARNOK_WIRE_KEY(7, equipmentStorageId), ZARNOK_WIRE_KEY(8, botPresetId),
                   ZARNOK_WIRE_KEY(9, vitalityData), ZARNOK_WIRE_KEY(10, botNicknameIndex));

/// Code 34, client to authority: the item index of every slot of a unit's equipment storage.
struct UpdateStorageContentEvent
{
	int32_t storageId = 0;
	std::optional<std::vector<int32_t>> itemIds;

	friend bool operator==(const UpdateStorageContentEvent&, const UpdateStorageContentEvent&) = default;
};
ZARNOK_WIRE_RECORD(UpdateStorageContentEvent, ZARNOK_WIRE_KEY(0, storageId), ZARNOK_WIRE_KEY(1, itemIds));

/// Code 35, client to all clients: a player put on an item.
struct UnitEquipmentEvent
{
	/// The equipping player's actor number.
	int32_t unitId = 0;
	/// Item index in the raid's item table (bounds-checked by receivers).
	int32_t itemId = 0;

	friend bool operator==(const UnitEquipmentEvent&, const UnitEquipmentEvent&) = default;
};
ZARNOK_WIRE_RECORD(UnitEquipmentEvent, ZARNOK_WIRE_KEY(0, unitId), ZARNOK_WIRE_KEY(1, itemId));

/// Code 17, client to all clients: a unit left the map by extraction.
struct PlayerDespawnEvent
{
	int32_t unitViewId = 0;

	friend bool operator==(const PlayerDespawnEvent&, const PlayerDespawnEvent&) = default;
};
ZARNOK_WIRE_RECORD(PlayerDespawnEvent, ZARNOK_WIRE_KEY(0, unitViewId));

/// Code 22, client to the master client.
struct PlayerRespawnRequest
{
	int32_t playerActorNumber = 0;

	friend bool operator==(const PlayerRespawnRequest&, const PlayerRespawnRequest&) = default;
};
ZARNOK_WIRE_RECORD(PlayerRespawnRequest, ZARNOK_WIRE_KEY(0, playerActorNumber));

/// Code 18, master client to authority: a monster placed by the master client's generation.
struct MonsterInfoEvent
{
	/// 100 plus the number of monsters placed before this one.
	int32_t viewId = 0;
	int32_t unitDefIndex = 0;
	platform::math::Vector3 position;
	/// Euler angles in degrees.
	platform::math::Vector3 rotation;
	int32_t genrefId = 0;
	VitalityData vitalityData;
	LootData lootData;

	friend bool operator==(const MonsterInfoEvent&, const MonsterInfoEvent&) = default;
};
ZARNOK_WIRE_RECORD(MonsterInfoEvent, ZARNOK_WIRE_KEY(0, viewId), ZARNOK_WIRE_KEY(1, unitDefIndex),
                   ZARNOK_WIRE_KEY(2, position), ZARNOK_WIRE_KEY(3, rotation), ZARNOK_WIRE_KEY(4, genrefId),
                   ZARNOK_WIRE_KEY(5, vitalityData), ZARNOK_WIRE_KEY(6, lootData));

/// Code 30, authority to clients: the monster exists in the raid.
struct MonsterSpawnEvent
{
	int32_t viewId = 0;
	int32_t unitDefIndex = 0;
	platform::math::Vector3 position;
	platform::math::Vector3 rotation;
	int32_t genrefId = 0;
	VitalityData vitalityData;
	/// Set by the authority; the client does not read it.
	int32_t lootStorageId = 0;
	/// Its storageId is the storage the client binds as the monster's backpack.
	LootData lootData;
	/// The client makes a storage of 4 slots under it.
	int32_t equipmentStorageId = 0;

	friend bool operator==(const MonsterSpawnEvent&, const MonsterSpawnEvent&) = default;
};
ZARNOK_WIRE_RECORD(MonsterSpawnEvent, ZARNOK_WIRE_KEY(0, viewId), ZARNOK_WIRE_KEY(1, unitDefIndex),
                   ZARNOK_WIRE_KEY(2, position), ZARNOK_WIRE_KEY(3, rotation), ZARNOK_WIRE_KEY(4, genrefId),
                   ZARNOK_WIRE_KEY(5, vitalityData), ZARNOK_WIRE_KEY(6, lootStorageId), ZARNOK_WIRE_KEY(7, lootData),
                   ZARNOK_WIRE_KEY(8, equipmentStorageId));

/// Code 10, client to the other clients.
struct MonsterScreamEvent
{
	int32_t viewId = 0;
	/// The unit screamed at; an id that matches no unit (0 from our senders) means no target.
	int32_t targetViewId = 0;

	friend bool operator==(const MonsterScreamEvent&, const MonsterScreamEvent&) = default;
};
ZARNOK_WIRE_RECORD(MonsterScreamEvent, ZARNOK_WIRE_KEY(0, viewId), ZARNOK_WIRE_KEY(1, targetViewId));

/// Code 11, client to the other clients.
struct NoiseTriggerEvent
{
	/// Index in the map's list of noise triggers (bounds-checked by receivers).
	int32_t entityID = 0;
	FactionTags sourceFaction = FactionTags::NONE;

	friend bool operator==(const NoiseTriggerEvent&, const NoiseTriggerEvent&) = default;
};
ZARNOK_WIRE_RECORD(NoiseTriggerEvent, ZARNOK_WIRE_KEY(0, entityID), ZARNOK_WIRE_KEY(1, sourceFaction));

/// Code 15, client to all clients: the container has been searched.
struct LootContainerEvent
{
	int32_t lootContainerId = 0;

	friend bool operator==(const LootContainerEvent&, const LootContainerEvent&) = default;
};
ZARNOK_WIRE_RECORD(LootContainerEvent, ZARNOK_WIRE_KEY(0, lootContainerId));

/// Code 26, client to the other clients.
struct LootContainerAmmoTakenEvent
{
	int32_t lootContainerId = 0;

	friend bool operator==(const LootContainerAmmoTakenEvent&, const LootContainerAmmoTakenEvent&) = default;
};
ZARNOK_WIRE_RECORD(LootContainerAmmoTakenEvent, ZARNOK_WIRE_KEY(0, lootContainerId));

/// Code 33, client to the other clients.
struct LootContainerAidKitsTakenEvent
{
	int32_t lootContainerId = 0;

	friend bool operator==(const LootContainerAidKitsTakenEvent&, const LootContainerAidKitsTakenEvent&) = default;
};
ZARNOK_WIRE_RECORD(LootContainerAidKitsTakenEvent, ZARNOK_WIRE_KEY(0, lootContainerId));

/// Code 36, client to the other clients.
struct LootContainerCurrencyHardTakenEvent
{
	int32_t lootContainerId = 0;

	friend bool operator==(const LootContainerCurrencyHardTakenEvent&,
	                       const LootContainerCurrencyHardTakenEvent&) = default;
};
ZARNOK_WIRE_RECORD(LootContainerCurrencyHardTakenEvent, ZARNOK_WIRE_KEY(0, lootContainerId));

/// Code 23, client to all clients: ammunition picked up.
struct UnitAmmoPickUpEventData
{
	/// View id of the unit.
	int32_t unitId = 0;
	/// Amounts per ammunition type; frame-arena elements.
	FrameArray<int32_t> ammo;

	friend bool operator==(const UnitAmmoPickUpEventData&, const UnitAmmoPickUpEventData&) = default;
};
ZARNOK_WIRE_RECORD(UnitAmmoPickUpEventData, ZARNOK_WIRE_KEY(0, unitId), ZARNOK_WIRE_KEY(1, ammo));

/// Codes 12, 13, 14, authority to clients (no client acts on them).
struct ObjectiveCaptureNotification
{
	int32_t unitPVID = 0;
	int32_t objectivePVID = 0;

	friend bool operator==(const ObjectiveCaptureNotification&, const ObjectiveCaptureNotification&) = default;
};
ZARNOK_WIRE_RECORD(ObjectiveCaptureNotification, ZARNOK_WIRE_KEY(0, unitPVID), ZARNOK_WIRE_KEY(1, objectivePVID));

struct ObjectiveEnterOrder
{
	int32_t unitPVID = 0;
	int32_t objectivePVID = 0;

	friend bool operator==(const ObjectiveEnterOrder&, const ObjectiveEnterOrder&) = default;
};
ZARNOK_WIRE_RECORD(ObjectiveEnterOrder, ZARNOK_WIRE_KEY(0, unitPVID), ZARNOK_WIRE_KEY(1, objectivePVID));

struct ObjectiveExitOrder
{
	int32_t unitPVID = 0;
	int32_t objectivePVID = 0;

	friend bool operator==(const ObjectiveExitOrder&, const ObjectiveExitOrder&) = default;
};
ZARNOK_WIRE_RECORD(ObjectiveExitOrder, ZARNOK_WIRE_KEY(0, unitPVID), ZARNOK_WIRE_KEY(1, objectivePVID));

/// Code 199, authority to clients: an error the authority met.
struct ServerExceptionNotification
{
	std::optional<std::string> exception;

	friend bool operator==(const ServerExceptionNotification&, const ServerExceptionNotification&) = default;
};
ZARNOK_WIRE_RECORD(ServerExceptionNotification, ZARNOK_WIRE_KEY(0, exception));

} // namespace ZarnokProtocol
