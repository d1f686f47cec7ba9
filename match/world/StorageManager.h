#pragma once

#include "libs/utils/Event.h"
#include "match/world/storage/StorageTable.h"
#include "platform/core/Component.h"
#include "shared_logic/modules/records/MatchResultRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace platform::room
{
struct Player;
}

namespace ZarnokProtocol
{
struct ItemsTransferNotification;
}
namespace Zarnok::Networking
{
class MatchEventChannel;
}

namespace Zarnok
{

/// The match item table: every item of a raid is one StorageItemData, and its id is its index here. Every client
/// builds the same table from the same inputs, so the players' equipment is imported in ascending actor number,
/// whatever order each room client lists the players in.
/// Storages: a client never moves an item itself. It sends transfer requests to the authority and changes slots
/// only when the authority's notification arrives; a notification that is not a valid transfer of this client's
/// storages is dropped whole with a log line. Main thread only.
class StorageManager final : public platform::core::Component
{
public:
	using StorageItemData = TavrikLib::SharedLogic::Modules::StorageItemData;
	/// Item-table index per equipment slot (ranged weapon, melee weapon, body armour, backpack); -1 empty.
	using EquipmentIds = std::array<int32_t, 4>;

	std::vector<StorageItemData> items;
	/// The equipment of each player and bot by actor number.
	std::map<int32_t, EquipmentIds> playerEquipmentIds;

	/// Appends each player's published equipment ("playerEquipment<actor>" bytes from equipmentOf; nullptr when
	/// absent), players in ascending actor number, non-empty slots in slot order. Absent, undecodable or
	/// not-four-record equipment imports as empty slots, with a log line: one bad property must not stop the raid.
	void ImportPlayersEquipment(std::span<const platform::room::Player> players,
	                            const std::function<const std::vector<uint8_t>*(int32_t actor)>& equipmentOf);

	/// Subscribes the transfer notifications; `channel` must outlive the manager or its Deinitialize.
	void Initialize(Networking::MatchEventChannel& channel);
	/// Unsubscribes; a second call does nothing.
	void Deinitialize();

	StorageTable& Storages() { return storages; }
	const StorageTable& Storages() const { return storages; }

	/// Asks the authority to move one slot's item (a swap when the target slot holds one). False when not sent.
	bool TransferItem(int32_t fromStorageId, uint8_t fromSlot, int32_t toStorageId, uint8_t toSlot);
	/// Asks the authority to move every item of the source that finds an empty target slot, lowest slots first.
	/// False when a storage is unknown or nothing was sent.
	bool TransferAllItems(int32_t fromStorageId, int32_t toStorageId);
	/// The master's report of every storage to the authority, once during the load.
	bool SendStoragesStateToServer();

	void OnItemsTransferNotification(const ZarnokProtocol::ItemsTransferNotification& notification);

	/// (storage id, slot) after each slot an applied notification changed: source slot, then target slot. Raised
	/// while the notification is applied: a subscriber must not resize a storage here.
	Event<int32_t, int32_t> OnContentChanged;
	/// (source storage id, target storage id) once a notification is applied whole.
	Event<int32_t, int32_t> OnTransferApplied;

protected:
	void OnDestroy() override;

private:
	bool SendTransfer(int32_t fromStorageId, std::span<uint8_t> fromSlots, int32_t toStorageId,
	                  std::span<uint8_t> toSlots);

	StorageTable storages;
	Networking::MatchEventChannel* channel = nullptr;
};

} // namespace Zarnok
