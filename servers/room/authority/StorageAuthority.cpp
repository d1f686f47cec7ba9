/*
 * Decides who may fill, move and bag the items of a raid's storages, and applies what it accepts
 * to one storage table. Ids are handed out first, with an ownership entry for units; a unit's
 * slots then enter the table through its report, and transfers and bags work on the table from
 * there. The ownership entries decide access: a storage without one is open to any sender. Each
 * request is checked in full before the table or the loose loot changes, so a refusal leaves both
 * as they were.
 */
#include "servers/room/authority/StorageAuthority.h"

#include <algorithm>
#include <numeric>

namespace servers::room::authority
{

namespace
{

constexpr int32_t EquipmentSlots = 4;
constexpr int32_t BagSlots = 16;

} // namespace

StorageAuthority::StorageAuthority(ControlCheck controlCheck, AliveCheck aliveCheck)
	: controls(std::move(controlCheck))
	, alive(std::move(aliveCheck))
{
}

std::optional<int32_t> StorageAuthority::AllocateId()
{
	if (nextId >= Zarnok::StorageTable::MaxStorages)
	{
		return std::nullopt;
	}
	return nextId++;
}

std::optional<std::pair<int32_t, int32_t>> StorageAuthority::AllocateUnitStorages(int32_t viewId)
{
	// Tests for two ids at once, so that a unit never takes one and fails on the other. If the
	// limit were 100 and nextId 99, AllocateId could still give 99, but the pair is refused.
	if (nextId + 1 >= Zarnok::StorageTable::MaxStorages)
	{
		return std::nullopt;
	}
	const int32_t equipment = *AllocateId();
	const int32_t backpack = *AllocateId();
	unitStorages[equipment] = {viewId, true, false};
	unitStorages[backpack] = {viewId, false, false};
	return std::pair{equipment, backpack};
}

std::optional<int32_t> StorageAuthority::AllocateMobStorages(int32_t viewId, int32_t lootStorageId,
                                                             const Zarnok::LooseLoot& loose)
{
	const std::optional<int32_t> equipment = AllocateId();
	if (!equipment)
	{
		return std::nullopt;
	}
	// A mob's storage is created here and marked as reported, so no client report can fill it
	// later.
	table.Create(*equipment, EquipmentSlots, -1);
	unitStorages[*equipment] = {viewId, true, true};
	if (table.Find(lootStorageId) != nullptr && !unitStorages.contains(lootStorageId))
	{
		unitStorages[lootStorageId] = {viewId, false, true, loose};
	}
	return equipment;
}

std::string StorageAuthority::ApplyContentReport(int32_t sender, const ZarnokProtocol::UpdateStorageContentEvent& report)
{
	const auto owned = unitStorages.find(report.storageId);
	// Equipment is closed after its first report, while a reported backpack goes on to the resize
	// below.
	if (owned == unitStorages.end() || (owned->second.reported && owned->second.equipment))
	{
		return "storage " + std::to_string(report.storageId) + " is no unit's storage awaiting its report";
	}
	if (!controls(sender, owned->second.viewId))
	{
		return "sender does not control the unit of storage " + std::to_string(report.storageId);
	}
	const std::vector<int32_t> slots = report.itemIds.value_or(std::vector<int32_t>{});
	if (owned->second.reported)
	{
		return ApplyBackpackResize(owned->second.viewId, report.storageId, slots);
	}
	const bool slotsValid =
		std::ranges::all_of(slots, [](int32_t item) { return item >= Zarnok::StorageTable::EmptySlot; });
	if (!slotsValid || static_cast<int32_t>(slots.size()) > Zarnok::StorageTable::MaxSlots ||
	    (owned->second.equipment && static_cast<int32_t>(slots.size()) != EquipmentSlots))
	{
		return "bad slots for storage " + std::to_string(report.storageId);
	}
	table.Create(report.storageId, slots, -1);
	owned->second.reported = true;
	return {};
}

std::string StorageAuthority::ApplyBackpackResize(int32_t viewId, int32_t id, const std::vector<int32_t>& slots)
{
	if (!alive(viewId))
	{
		return "storage " + std::to_string(id) + " belongs to a dead unit";
	}
	// Find is not tested for null: reported is set only once the table holds the storage.
	const std::vector<int32_t>& held = table.Find(id)->itemIndexes;
	const size_t kept = std::min(held.size(), slots.size());
	// Compares only the slots both sizes share and requires added ones to be empty. Growing from
	// {5, 7} to {5, 7, empty} passes, {7, 5} does not. Slots cut off are left to TryResize.
	const bool samePlaces = std::equal(held.begin(), held.begin() + static_cast<ptrdiff_t>(kept), slots.begin()) &&
	                        std::all_of(slots.begin() + static_cast<ptrdiff_t>(kept), slots.end(),
	                                    [](int32_t item) { return item == Zarnok::StorageTable::EmptySlot; });
	if (!samePlaces || !table.TryResize(id, static_cast<int32_t>(slots.size()), -1))
	{
		return "a new backpack for storage " + std::to_string(id) + " must keep every item in its slot";
	}
	return {};
}

std::string StorageAuthority::CheckAccess(int32_t sender, int32_t id) const
{
	const auto owned = unitStorages.find(id);
	if (owned == unitStorages.end())
	{
		return {};
	}
	if (!controls(sender, owned->second.viewId))
	{
		return "storage " + std::to_string(id) + " belongs to a unit the sender does not control";
	}
	if (!alive(owned->second.viewId))
	{
		return "storage " + std::to_string(id) + " belongs to a dead unit";
	}
	return {};
}

std::string StorageAuthority::ApplyTransfer(int32_t sender, const ZarnokProtocol::ItemsTransferRequest& request)
{
	// Both ends are checked, so items can neither leave nor enter a unit's storage without access.
	for (const int32_t id : {request.fromStorageID, request.toStorageID})
	{
		if (std::string refused = CheckAccess(sender, id); !refused.empty())
		{
			return refused;
		}
	}
	if (!table.TryApplyTransfer(request.fromStorageID, request.fromIndexes.Span(), request.toStorageID,
	                            request.toIndexes.Span()))
	{
		return "not a valid transfer of the raid's storages";
	}
	return {};
}

std::string StorageAuthority::ApplyBagRequest(int32_t sender, bool senderIsMaster,
                                              const ZarnokProtocol::CreateBagRequest& request, NewBag& bag)
{
	const auto owned = unitStorages.find(request.fromStorageID);
	if (owned == unitStorages.end())
	{
		return "bags come from units' storages only";
	}
	const bool living = alive(owned->second.viewId);
	// The unit's life picks the rule: its controller while it lives, the master once it is dead.
	if (living ? !controls(sender, owned->second.viewId) : !senderIsMaster)
	{
		return living ? "sender does not control the unit" : "only the master bags a dead unit";
	}
	const std::span<const int32_t> ammo = request.ammo.Items.Span();
	// Bounds the copy below, which writes into an array of fixed size.
	if (ammo.size() > Zarnok::LooseLoot{}.ammo.size())
	{
		return "more ammunition types than there are";
	}
	Zarnok::LooseLoot loose{{}, request.aidKits, request.currencyHard};
	std::ranges::copy(ammo, loose.ammo.begin());
	std::optional<Zarnok::LooseLoot>& held = owned->second.loose;
	// Checked in both directions, since the accepted amounts are subtracted from held further
	// down.
	if (!loose.IsEmpty() && (living || !held || !Zarnok::LooseLoot{}.FitsIn(loose) || !loose.FitsIn(*held)))
	{
		return held ? "more loose loot than the dead mob holds" : "a hero's or bot's bag holds no loose loot";
	}
	const std::span<const uint8_t> slots = request.fromSlotIndexes.Span();
	if ((slots.empty() && loose.IsEmpty()) || static_cast<int32_t>(slots.size()) > BagSlots)
	{
		return "a bag takes 1 to 16 slots, or loose loot";
	}
	std::vector<uint8_t> toSlots(slots.size());
	std::iota(toSlots.begin(), toSlots.end(), uint8_t{0});
	// The bag does not exist yet: check the move against a storage of its shape first.
	Zarnok::StorageTable trial;
	const Zarnok::Storage* from = table.Find(request.fromStorageID);
	if (from == nullptr)
	{
		return "storage " + std::to_string(request.fromStorageID) + " was never reported";
	}
	trial.Create(request.fromStorageID, from->itemIndexes, from->loadCapacity);
	trial.Create(0, BagSlots, -1);
	if (!slots.empty() && !trial.IsValidTransfer(request.fromStorageID, slots, 0, toSlots))
	{
		return "the slots do not all hold items";
	}
	// Taken only after the last check, so refused requests use up no ids.
	const std::optional<int32_t> id = AllocateId();
	if (!id)
	{
		return "no storage id left for a bag";
	}
	// The bag gets no entry in unitStorages, so CheckAccess lets any sender use it and no further
	// bag can be made from it.
	table.Create(*id, BagSlots, -1);
	if (!slots.empty())
	{
		table.TryApplyTransfer(request.fromStorageID, slots, *id, toSlots);
	}
	// Lowers what the mob still holds, so the same loot cannot go into a second bag.
	if (held)
	{
		for (size_t type = 0; type < held->ammo.size(); ++type)
		{
			held->ammo[type] -= loose.ammo[type];
		}
		held->aidKits -= loose.aidKits;
		held->currencyHard -= loose.currencyHard;
	}
	bag.storageId = *id;
	bag.position = request.position;
	bag.loose = loose;
	bag.fromStorageId = request.fromStorageID;
	bag.fromSlots.assign(slots.begin(), slots.end());
	bag.toSlots = std::move(toSlots);
	return {};
}

} // namespace servers::room::authority
