/*
 * Keeps the raid's item table and storages and carries item moves over the match event channel. A
 * transfer call only builds and sends a request; the slots change later, when a notification
 * reaches the handler and the storage table accepts it. Initialize must have stored the channel
 * before anything can be sent or received. Subscribers hear of single slots first and of the whole
 * transfer afterwards.
 */
#include "match/world/StorageManager.h"

#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/CombatRecords.h"
#include "match/net/protocol/RaidRecords.h"
#include "platform/core/Log.h"
#include "platform/room/RoomTypes.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <algorithm>
#include <string>

namespace Zarnok
{

namespace
{

using ZarnokProtocol::ItemsTransferNotification;
using ZarnokProtocol::ItemsTransferRequest;

using Slice = ZarnokProtocol::MemorySlice<uint8_t>;

} // namespace

void StorageManager::ImportPlayersEquipment(
	std::span<const platform::room::Player> players,
	const std::function<const std::vector<uint8_t>*(int32_t actor)>& equipmentOf)
{
	std::vector<int32_t> actors;
	for (const platform::room::Player& player : players)
	{
		actors.push_back(player.ActorNumber);
	}
	std::ranges::sort(actors);
	for (const int32_t actor : actors)
	{
		EquipmentIds slots{-1, -1, -1, -1};
		std::vector<StorageItemData> records;
		const std::vector<uint8_t>* bytes = equipmentOf(actor);
		// The checks run left to right, so missing bytes are never dereferenced, and a list that
		// decodes but has the wrong number of records is still refused.
		const bool decoded = bytes != nullptr && Wire::Decode(*bytes, records).Ok() && records.size() == slots.size();
		if (!decoded)
		{
			platform::core::Log::Warning("StorageManager: equipment of actor " + std::to_string(actor) +
			                             " is missing or malformed; imported as empty");
			// Records may remain here, for example when five were decoded instead of four.
			// Clearing them keeps the loop below from appending items or writing past the four
			// slots.
			records.clear();
		}
		for (size_t slot = 0; slot < records.size(); ++slot)
		{
			if (records[slot].id.has_value())
			{
				items.push_back(records[slot]);
				// With 10 items already in the table and records only in slots 0 and 2, slots
				// becomes {10, -1, 11, -1}.
				slots[slot] = static_cast<int32_t>(items.size() - 1);
			}
		}
		// Written even when nothing was imported, so a lookup by this actor finds four empty slots
		// instead of no entry.
		playerEquipmentIds[actor] = slots;
	}
}

void StorageManager::Initialize(Networking::MatchEventChannel& eventChannel)
{
	// Leaves the previous channel before the pointer is replaced; afterwards Deinitialize could no
	// longer reach it to unsubscribe.
	Deinitialize();
	channel = &eventChannel;
	channel->Subscribe<ItemsTransferNotification>(
		platform::runtime::BindMethod<&StorageManager::OnItemsTransferNotification>(this));
}

void StorageManager::Deinitialize()
{
	if (channel == nullptr)
	{
		return;
	}
	channel->Unsubscribe<ItemsTransferNotification>(
		platform::runtime::BindMethod<&StorageManager::OnItemsTransferNotification>(this));
	channel = nullptr;
}

void StorageManager::OnDestroy()
{
	Deinitialize();
}

bool StorageManager::TransferItem(int32_t fromStorageId, uint8_t fromSlot, int32_t toStorageId, uint8_t toSlot)
{
	// One-element arrays let a single move share SendTransfer with the bulk move. They live until
	// this method returns, which is long enough for the slices that point at them.
	std::array<uint8_t, 1> from{fromSlot};
	std::array<uint8_t, 1> to{toSlot};
	return SendTransfer(fromStorageId, from, toStorageId, to);
}

bool StorageManager::TransferAllItems(int32_t fromStorageId, int32_t toStorageId)
{
	std::optional<StorageTable::SlotPairs> pairs = storages.AllItemsPairs(fromStorageId, toStorageId);
	// An empty pair list is stopped here, so a source with nothing to move, or a full target,
	// yields false and no request.
	return pairs.has_value() && !pairs->from.empty() &&
	       SendTransfer(fromStorageId, pairs->from, toStorageId, pairs->to);
}

bool StorageManager::SendTransfer(int32_t fromStorageId, std::span<uint8_t> fromSlots, int32_t toStorageId,
                                  std::span<uint8_t> toSlots)
{
	if (channel == nullptr)
	{
		platform::core::Log::Warning("StorageManager: transfer requested before Initialize");
		return false;
	}
	// The slices point at the caller's slots: the request is encoded before this returns.
	return channel->SendToServer(
		ItemsTransferRequest{fromStorageId, Slice::Of(fromSlots), toStorageId, Slice::Of(toSlots)});
}

bool StorageManager::SendStoragesStateToServer()
{
	if (channel == nullptr)
	{
		platform::core::Log::Warning("StorageManager: storage state sent before Initialize");
		return false;
	}
	ZarnokProtocol::MapStorageInfoEvent report;
	// Creates the list before it is filled. With no storages the report then carries an empty
	// list, not an absent one.
	report.storageInfos.emplace();
	for (const Storage* storage : storages.All())
	{
		report.storageInfos->push_back({storage->id, storage->itemIndexes});
	}
	return channel->SendToServer(report);
}

void StorageManager::OnItemsTransferNotification(const ItemsTransferNotification& notification)
{
	const bool applied =
		storages.TryApplyTransfer(notification.fromStorageID, notification.fromIndexes.Span(), notification.toStorageID,
	                              notification.toIndexes.Span(),
	                              [this](int32_t storageId, int32_t slot) { OnContentChanged.Raise(storageId, slot); });
	// Returning here keeps OnTransferApplied from being raised for a refused transfer.
	if (!applied)
	{
		platform::core::Log::Warning("StorageManager: dropped a transfer notification from storage " +
		                             std::to_string(notification.fromStorageID) + " to storage " +
		                             std::to_string(notification.toStorageID) + " that does not fit the storages");
		return;
	}
	OnTransferApplied.Raise(notification.fromStorageID, notification.toStorageID);
}

} // namespace Zarnok
