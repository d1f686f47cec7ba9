#pragma once

#include "match/net/protocol/CombatRecords.h"
#include "match/net/protocol/GameplayState.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/storage/StorageTable.h"
#include "servers/room/IRoomPlugin.h"
#include "servers/room/authority/RaidLimits.h"
#include "servers/room/authority/SpawnPlaces.h"
#include "servers/room/authority/StorageAuthority.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace servers::room
{
class RoomServer;
}

namespace servers::room::authority
{

/// The plug-in name rooms ask for in their create options (the client's room plug-in version).
inline constexpr const char* RaidAuthorityPluginName = "v0.29.4";
/// Prefix of the room property "playerEquipment<actor>" (the client's RoomPropertyKeys::PlayersEquipment).
inline constexpr const char* EquipmentKeyPrefix = "playerEquipment";
/// The room property of the raid's seed (the client's RoomPropertyKeys::MapSeed).
inline constexpr const char* SeedKey = "seed";

/// One spawned or announced unit's vitality, keyed by its view id.
class UnitVitalityState final : public ZarnokProtocol::ComponentState
{
public:
	ZarnokProtocol::PlayerInfoEvent Info;
	int32_t Health = 0;
	int32_t Armor = 0;
};

/// The raid authority of one room. Collects every player's unit announcement and map-loaded report; once every
/// current player reported it sends the start event with the room clock and one spawn event per announced unit,
/// in actor order. Announced bots spawn only when the master's level info fills the room with bots, and only while
/// the raid has fewer participants than its largest number of players: the lowest bot actors first. The first
/// player's spawn point is the one the room's seed names (seed modulo the map's spawn point count); see SpawnPlaces
/// for the others.
/// After the start it answers damage and heal requests with orders and keeps each unit's health and armour.
/// Requests from the wrong sender, for unknown units or with bad values are dropped with a log line.
///
/// Forgeries: a unit is announced with a view id of the sender's own range (actor x 1000 + n), or of the scene
/// (below 1000) by the master only; its maximum health is its unit definition's and its armour one body armour's.
/// A weapon hit names a source unit the sender controls and deals at most RaidLimits::MaxHitDamage; a hit without
/// a source (None, Extermination) only strikes units the sender controls.
///
/// Equipment: every "playerEquipment<actor>" property a player publishes must pass CheckEquipment, or the whole
/// change is refused and no client sees it; a player whose equipment was refused has no equipment property, which
/// the master's start waits for and the raid's import reads as no equipment. The server already lets only that
/// actor set the key. The items are not checked against the player's backend profile.
///
/// Storages: the master's storage report, once and before the start, gives the map's storages; the authority is
/// then the only writer of their slots. Each spawned hero or bot gets an equipment and a backpack storage id, filled
/// from its controlling client's content report. A player's transfer request that is a valid transfer under the
/// shared rules between storages it may touch (see StorageAuthority) is applied and announced to every client with
/// the notification; any other is refused in silence. A bag request that passes is answered with the bag's
/// notification and the transfer of its items.
class RaidAuthorityPlugin final : public IRoomPlugin
{
public:
	RaidAuthorityPlugin(IRoomPluginHost& roomHost, RaidLimits raidLimits);
	/// Logs the item table's digest as the room closes (its last player left).
	~RaidAuthorityPlugin() override;

	void OnPlayerJoined(const platform::room::Player& player) override;
	void OnPlayerLeft(int32_t actorNumber) override;
	void OnEvent(int32_t senderActor, uint8_t code, std::span<const uint8_t> payload) override;
	void OnUpdate() override;
	bool AcceptRoomPropertyChange(int32_t setterActor, const platform::room::Properties& changes,
	                              std::string& reason) override;

	/// The raid's storages as the authority keeps them.
	const StorageAuthority& Storages() const { return storages; }

private:
	void OnMapLoaded(int32_t sender, std::span<const uint8_t> payload);
	void OnLevelInfo(int32_t sender, std::span<const uint8_t> payload);
	void OnPlayerInfo(int32_t sender, std::span<const uint8_t> payload);
	void OnDamageRequest(int32_t sender, std::span<const uint8_t> payload);
	void OnHealRequest(int32_t sender, std::span<const uint8_t> payload);
	void OnMapStorageInfo(int32_t sender, std::span<const uint8_t> payload);
	void OnItemsTransferRequest(int32_t sender, std::span<const uint8_t> payload);
	/// The master places a mob: checked like a unit announcement (a scene view, the definition's health, no armour,
	/// no negative loose loot), kept for damage and heals, given an equipment storage and its loot storage as its
	/// backpack, and answered to every client with its MonsterSpawnEvent.
	void OnMonsterInfo(int32_t sender, std::span<const uint8_t> payload);
	void OnUpdateStorageContent(int32_t sender, std::span<const uint8_t> payload);
	void OnCreateBagRequest(int32_t sender, std::span<const uint8_t> payload);

	bool IsPlayer(int32_t actor) const;
	/// Whether sender moves the unit of viewId: its owner's while that player is here, else the master's.
	bool Controls(int32_t sender, int32_t viewId) const;
	/// Empty when sender may deal request to its target; else why not.
	std::string CheckDamage(int32_t sender, const ZarnokProtocol::DamageRequest& request) const;
	/// Every current player reported its map and there is at least one.
	bool AllReported() const;
	void StartMatch();
	/// Sends the unit's spawn event; a bot the raid has no place for is left out.
	void Spawn(const UnitVitalityState& unit);
	/// The room's seed; 0 without one.
	int32_t RoomSeed() const;
	void Drop(int32_t sender, uint8_t code, const std::string& reason) const;
	/// A request of a player in the started match, decoded; none (dropped with its reason) otherwise.
	template <class Request>
	std::optional<Request> AcceptPlayerRequest(int32_t sender, std::span<const uint8_t> payload) const;

	template <class T>
	void Send(const T& record);

	IRoomPluginHost& host;
	RaidLimits limits;
	ZarnokProtocol::GameplayState state;
	std::set<int32_t> reported;
	/// The view id of each announced actor's unit; spawned in actor order at the start.
	std::map<int32_t, int32_t> unitViewByActor;
	bool started = false;
	/// From the master's level info: whether bots take free places, and how many units a raid holds.
	bool fillWithBots = false;
	int32_t maxParticipants = 0;
	int32_t participants = 0;
	SpawnPlaces spawnPlaces;
	StorageAuthority storages;
	bool storagesReported = false;
};

/// Registers the plug-in under RaidAuthorityPluginName; every room's authority bounds units and hits by limits.
void RegisterRaidAuthority(RoomServer& server, const RaidLimits& limits);

/// The event codes only the authority raises; the room server refuses them from players.
std::vector<uint8_t> AuthorityOnlyEventCodes();

} // namespace servers::room::authority
