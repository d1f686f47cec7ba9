#pragma once

#include "match/net/protocol/GameplayState.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/storage/StorageTable.h"
#include "servers/room/IRoomPlugin.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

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
/// in actor order.
/// After the start it answers damage and heal requests with orders and keeps each unit's health and armour.
/// Requests from the wrong sender, for unknown units or with bad values are dropped with a log line.
///
/// Equipment: every "playerEquipment<actor>" property a player publishes must pass CheckEquipment, or the whole
/// change is refused and no client sees it; a player whose equipment was refused has no equipment property, which
/// the master's start waits for and the raid's import reads as no equipment. The server already lets only that
/// actor set the key. The items are not checked against the player's backend profile.
///
/// Storages: the master's storage report, once and before the start, gives the map's storages; the authority is
/// then the only writer of their slots. A player's transfer request that is a valid transfer under the shared
/// rules is applied and announced to every client with the notification; any other is refused in silence.
class RaidAuthorityPlugin final : public IRoomPlugin
{
public:
	explicit RaidAuthorityPlugin(IRoomPluginHost& roomHost);

	void OnPlayerJoined(const platform::room::Player& player) override;
	void OnPlayerLeft(int32_t actorNumber) override;
	void OnEvent(int32_t senderActor, uint8_t code, std::span<const uint8_t> payload) override;
	void OnUpdate() override;
	bool AcceptRoomPropertyChange(int32_t setterActor, const platform::room::Properties& changes,
	                              std::string& reason) override;

private:
	void OnMapLoaded(int32_t sender, std::span<const uint8_t> payload);
	void OnLevelInfo(int32_t sender, std::span<const uint8_t> payload);
	void OnPlayerInfo(int32_t sender, std::span<const uint8_t> payload);
	void OnDamageRequest(int32_t sender, std::span<const uint8_t> payload);
	void OnHealRequest(int32_t sender, std::span<const uint8_t> payload);
	void OnMapStorageInfo(int32_t sender, std::span<const uint8_t> payload);
	void OnItemsTransferRequest(int32_t sender, std::span<const uint8_t> payload);

	bool IsPlayer(int32_t actor) const;
	/// Every current player reported its map and there is at least one.
	bool AllReported() const;
	void StartMatch();
	void Spawn(const UnitVitalityState& unit);
	void Drop(int32_t sender, uint8_t code, const std::string& reason) const;

	template <class T>
	void Send(const T& record);

	IRoomPluginHost& host;
	ZarnokProtocol::GameplayState state;
	std::set<int32_t> reported;
	/// The view id of each announced actor's unit; spawned in actor order at the start.
	std::map<int32_t, int32_t> unitViewByActor;
	bool started = false;
	Zarnok::StorageTable storages;
	bool storagesReported = false;
};

/// Registers the plug-in under RaidAuthorityPluginName.
void RegisterRaidAuthority(RoomServer& server);

} // namespace servers::room::authority
