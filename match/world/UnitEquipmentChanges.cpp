/*
 * Turns two storage events into changes on a followed unit. A content change looks the storage up
 * among the followed equipment storages, records the slot's item and then sets armour, announces a
 * weapon or notes a pending backpack capacity. The applied event that follows tries to carry out
 * that pending resize. If items are still in the way, the entry stays pending, and each later
 * transfer touching the unit's equipment or backpack storage tries again. Units, storages and the
 * manager are held by handles and checked before use, since they may go first.
 */
#include "match/world/UnitEquipmentChanges.h"

#include "libs/utils/D.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/BagsManager.h"
#include "match/world/PlayerStorages.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Log.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <array>
#include <string>

namespace Zarnok
{

namespace
{

/// The item type each equipment slot takes, in slot order.
constexpr std::array<ItemType, 4> SlotTypes{ItemType::RangeWeapon, ItemType::MeleeWeapon, ItemType::BodyArmor,
                                            ItemType::Backpack};
// This and the next constant index SlotTypes, so they must move along with its order.
constexpr int32_t ArmorSlot = 2;
constexpr int32_t BackpackSlot = 3;

} // namespace

UnitEquipmentChanges::~UnitEquipmentChanges()
{
	// The subscribed callbacks capture this object, so they have to be removed before it goes.
	Deinitialize();
}

void UnitEquipmentChanges::Initialize(const Dependencies& dependencies)
{
	D::Assert(dependencies.Players != nullptr && dependencies.Storage != nullptr && dependencies.Defs != nullptr &&
	              dependencies.Channel != nullptr,
	          "UnitEquipmentChanges: a dependency is missing");
	// Dropping the earlier subscriptions first keeps a repeated Initialize from handling each
	// event twice. It also clears the followed units, so Follow has to come after Initialize.
	Deinitialize();
	services = dependencies;
	storageHandle = dependencies.Storage;
	changedHandler = dependencies.Storage->OnContentChanged.AddCallable(
		[this](int32_t storageId, int32_t slot) { OnContentChanged(storageId, slot); });
	appliedHandler = dependencies.Storage->OnTransferApplied.AddCallable(
		[this](int32_t fromStorageId, int32_t toStorageId) { OnTransferApplied(fromStorageId, toStorageId); });
}

void UnitEquipmentChanges::Deinitialize()
{
	// The handle is null before the first Initialize and once the manager is destroyed; either way
	// there is nothing to unsubscribe from.
	if (StorageManager* subscribed = storageHandle.Get())
	{
		subscribed->OnContentChanged.Remove(changedHandler);
		subscribed->OnTransferApplied.Remove(appliedHandler);
	}
	storageHandle = nullptr;
	followed.clear();
}

void UnitEquipmentChanges::Follow(Unit& unit, int32_t actorNumber, StorageController& equipment,
                                  StorageController* backpack)
{
	// Following the same equipment storage again replaces the entry, along with any resize it was
	// waiting for.
	followed[equipment.StorageId()] = {&unit, actorNumber, &equipment, backpack, std::nullopt, false};
}

std::optional<UnitEquipmentChanges::Capacity> UnitEquipmentChanges::BackpackCapacity(const StorageManager& storage,
                                                                                     const Definitions& defs,
                                                                                     int32_t itemIndex)
{
	// An index outside the table leaves item null, which selects the default backpack at full
	// condition below.
	const auto* item = itemIndex >= 0 && static_cast<size_t>(itemIndex) < storage.items.size()
	                       ? &storage.items[static_cast<size_t>(itemIndex)]
	                       : nullptr;
	// An item without an id also counts as the default backpack but keeps its own condition.
	const std::string id = item != nullptr ? item->id.value_or(PlayerStorages::DefaultBackpackDefId)
	                                       : PlayerStorages::DefaultBackpackDefId;
	const BackpackDef* const* backpack = defs.BackpackDefDict.Find(id);
	if (backpack == nullptr)
	{
		return std::nullopt;
	}
	const float condition = item != nullptr ? item->durabilityPercent : 1.0f;
	// Condition lowers the load, never the slot count, and the fraction is cut off: a carrying
	// weight of 15000 at condition 0.5 gives a load of 7500.
	return Capacity{(*backpack)->SlotsCount,
	                static_cast<int32_t>(condition * static_cast<float>((*backpack)->CarryingWeight))};
}

void UnitEquipmentChanges::OnContentChanged(int32_t storageId, int32_t slot)
{
	if (const auto equipment = followed.find(storageId); equipment != followed.end())
	{
		OnEquipmentSlotChanged(equipment->second, slot);
	}
}

void UnitEquipmentChanges::OnTransferApplied(int32_t fromStorageId, int32_t toStorageId)
{
	// Both ends are checked because the unit's storage can be the source or the target. When both
	// ids lead to the same entry, the second pass is harmless: the resize is already done, or the
	// drop already requested.
	for (const int32_t id : {fromStorageId, toStorageId})
	{
		const auto equipment = followed.find(id);
		// The map is keyed by equipment storage, so a backpack's id needs the slower search. This
		// is how emptying backpack slots leads back to the waiting resize.
		Followed* entry = equipment != followed.end() ? &equipment->second : FindByBackpack(id);
		if (entry != nullptr && entry->pendingBackpack)
		{
			TryResizeBackpack(*entry);
		}
	}
}

void UnitEquipmentChanges::OnEquipmentSlotChanged(Followed& entry, int32_t slot)
{
	Unit* unit = entry.unit.Get();
	StorageController* equipment = entry.equipment.Get();
	// The slot bounds protect the SlotTypes lookup and the equipment id write below.
	if (unit == nullptr || equipment == nullptr || slot < 0 || slot >= static_cast<int32_t>(SlotTypes.size()))
	{
		return;
	}
	const int32_t itemIndex = equipment->GetItem(slot);
	// Rejecting an index past the table here keeps the at() lookups below from throwing. A
	// negative index means an empty slot and passes.
	if (itemIndex >= static_cast<int32_t>(services.Storage->items.size()))
	{
		platform::core::Log::Error("UnitEquipmentChanges: view " + std::to_string(unit->ViewId()) +
		                           " got item " + std::to_string(itemIndex) + ", which the item table lacks");
		return;
	}
	// Recorded before the death and type checks, so the ids mirror the storage even when the unit
	// itself is not re-armed.
	services.Storage->playerEquipmentIds[entry.actor][static_cast<size_t>(slot)] = itemIndex;
	if (unit->Vitality() != nullptr && unit->Vitality()->IsDead())
	{
		return; // a body's equipment only goes into bags
	}
	if (itemIndex >= 0)
	{
		const StorageManager::StorageItemData& item = services.Storage->items.at(static_cast<size_t>(itemIndex));
		if (item.type != static_cast<uint8_t>(SlotTypes[static_cast<size_t>(slot)]))
		{
			platform::core::Log::Error("Cannot equip item with id " + item.id.value_or(std::string()) +
			                           " because it is of a wrong type: " + std::to_string(item.type));
			return;
		}
	}
	if (slot == ArmorSlot)
	{
		EquipArmor(*unit, itemIndex);
	}
	else if (slot == BackpackSlot)
	{
		// The storage is resized once the whole transfer is applied (OnTransferApplied).
		entry.pendingBackpack = BackpackCapacity(*services.Storage, *services.Defs, itemIndex);
		// A new backpack has its own overflow, so a request made for the previous one must not
		// block it.
		entry.dropRequested = false;
		if (!entry.pendingBackpack)
		{
			platform::core::Log::Error("UnitEquipmentChanges: no backpack definition for item " +
			                           std::to_string(itemIndex) + "; view " + std::to_string(unit->ViewId()) +
			                           " keeps its backpack storage");
		}
	}
	else if (itemIndex >= 0)
	{
		// Reached for the two weapon slots only, and only when filled; emptying one raises
		// nothing.
		services.Players->onUnitEquipmentChanged.Raise(*unit, slot, itemIndex);
	}
}

void UnitEquipmentChanges::EquipArmor(Unit& unit, int32_t itemIndex)
{
	VitalityComponent* vitality = unit.Vitality();
	if (vitality == nullptr)
	{
		return;
	}
	// Setup takes the whole record, so health, maximum health and damage reduction are read back
	// from the component and only the armour value differs.
	ZarnokProtocol::VitalityData data;
	data.maxHealth = vitality->MaxHealth();
	data.currentHealth = vitality->CurrentHealth();
	data.currentArmor = itemIndex >= 0 ? services.Storage->items.at(static_cast<size_t>(itemIndex)).currentArmor : 0;
	data.armorDamageReduction = vitality->ArmorDamageReduction();
	vitality->Setup(data);
}

void UnitEquipmentChanges::TryResizeBackpack(Followed& entry)
{
	StorageController* backpack = entry.backpack.Get();
	Unit* unit = entry.unit.Get();
	if (backpack == nullptr || unit == nullptr)
	{
		// With the unit or its backpack storage gone, the resize can never happen, so waiting ends
		// here.
		entry.pendingBackpack.reset();
		return;
	}
	// The caller must have checked that a capacity is pending. It is copied because the entry's
	// value is reset below.
	const Capacity capacity = *entry.pendingBackpack;
	std::vector<uint8_t> drops = SlotsToDrop(*backpack, capacity);
	if (drops.empty())
	{
		services.Storage->Storages().TryResize(backpack->StorageId(), capacity.Slots, capacity.Load);
		entry.pendingBackpack.reset();
		// Every client resizes its own storage, but only the unit's owner reports the slots, so
		// the server gets one report instead of one per client.
		if (unit->IsMine())
		{
			const std::span<const int32_t> slots = backpack->Items();
			services.Channel->SendToServer(ZarnokProtocol::UpdateStorageContentEvent{
				backpack->StorageId(), std::vector<int32_t>(slots.begin(), slots.end())});
		}
		return;
	}
	if (!entry.dropRequested && unit->IsMine() && services.Bags != nullptr)
	{
		// Set before the drop, so transfers that arrive while items are still moving do not ask
		// for another bag.
		entry.dropRequested = true;
		// One bag takes at most BagSlots items. The cut keeps the front of the list, where slots
		// beyond the new count come before those dropped for weight.
		if (drops.size() > static_cast<size_t>(BagsManager::BagSlots))
		{
			drops.resize(static_cast<size_t>(BagsManager::BagSlots));
		}
		services.Bags->DropIntoBag(*backpack, std::move(drops));
	}
}

// For example, with 3 slots and a load of 1000, items weighing 400, 500, 300 and 200 in slots 0 to
// 3 give drops {3, 2}: slot 3 lies past the count, and the other 1200 falls to 900 once slot 2
// goes.
std::vector<uint8_t> UnitEquipmentChanges::SlotsToDrop(const StorageController& backpack,
                                                       const Capacity& capacity) const
{
	const std::span<const int32_t> slots = backpack.Items();
	std::vector<uint8_t> drops;
	int32_t weight = 0;
	for (size_t slot = 0; slot < slots.size(); ++slot)
	{
		if (slots[slot] < 0)
		{
			continue;
		}
		if (static_cast<int32_t>(slot) >= capacity.Slots)
		{
			drops.push_back(static_cast<uint8_t>(slot));
		}
		else
		{
			// Only items inside the new slot count are weighed, since those past it are leaving
			// anyway.
			weight += backpack.WeightOf(slots[slot]);
		}
	}
	// The start is capped by the current slot count because the new backpack may be larger than
	// the storage. A load of zero or less switches the weight limit off.
	for (int32_t slot = std::min(capacity.Slots, static_cast<int32_t>(slots.size())) - 1;
	     capacity.Load > 0 && weight > capacity.Load && slot >= 0; --slot)
	{
		if (slots[static_cast<size_t>(slot)] >= 0)
		{
			weight -= backpack.WeightOf(slots[static_cast<size_t>(slot)]);
			drops.push_back(static_cast<uint8_t>(slot));
		}
	}
	return drops;
}

UnitEquipmentChanges::Followed* UnitEquipmentChanges::FindByBackpack(int32_t storageId)
{
	for (auto& [id, entry] : followed)
	{
		if (const StorageController* backpack = entry.backpack.Get();
		    backpack != nullptr && backpack->StorageId() == storageId)
		{
			return &entry;
		}
	}
	return nullptr;
}

} // namespace Zarnok
