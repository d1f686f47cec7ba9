/*
 * Keeps the player's equipment, the slots that refer to it by allocated id, the weapon modules,
 * the ids not yet seen and the equipment lost in a match. Creation builds a state with a fresh id,
 * then a separate step puts it into the list of its slot. Equipping stores just the id, so the
 * item stays in its list and lookups join the two. RepairShape must run whenever State is
 * replaced, because the accessors dereference its lists unchecked. Changes are announced through
 * scheduled actions, and selling goes through the routing module and pays out through the currency
 * module.
 */
#include "shared_logic/modules/EquipmentModule.h"

#include "libs/utils/D.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/RandomModule.h"

#include <algorithm>

namespace TavrikLib::SharedLogic::Modules
{

namespace
{

// Fixes the order in which slots are walked, and with it the order of results that span several
// slots.
constexpr std::array<SlotType, SlotCount> AllSlots{SlotType::RangeWeapon, SlotType::MeleeWeapon, SlotType::BodyArmor,
                                                   SlotType::Backpack};

/// The list index of a slot. Throws IndexOutOfRangeError outside 0..3 (a slot value from a command).
std::size_t SlotIndex(SlotType slotType)
{
	// The check has to come before the cast: -1 turned into an unsigned index would become a huge
	// number and read far outside the list.
	if (!EquipmentExtensions::IsValidSlot(slotType))
	{
		throw platform::runtime::IndexOutOfRangeError();
	}
	return static_cast<std::size_t>(slotType);
}

/// A null id matches nothing, so a malformed state without id is never picked by a lookup.
bool HasId(const EquipmentStateUnion& element, const std::optional<std::string>& allocatedId)
{
	// Get() can be null for an element without a state, so it is tested before the id is read.
	const EquipmentState* state = element.Get();
	return allocatedId && state != nullptr && state->AllocatedId == allocatedId;
}

} // namespace

EquipmentModule::EquipmentModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnWeaponModuleAdded(context.ScheduledActionCaller)
	, OnWeaponModuleRemoved(context.ScheduledActionCaller)
	, OnWeaponModuleInsert(context.ScheduledActionCaller)
	, OnWeaponModuleTakeOut(context.ScheduledActionCaller)
	, OnEquipmentSlotChanged(context.ScheduledActionCaller)
	, OnEquipmentDurabilityChanged(context.ScheduledActionCaller)
	, OnEquipmentAdded(context.ScheduledActionCaller)
	, OnEquipmentRemoved(context.ScheduledActionCaller)
	, OnItemSetSeen(context.ScheduledActionCaller)
	, onMoneyGained(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
	// Gives the lists their shape at once, so the getters can be called before a default or
	// serialized state is set.
	RepairShape();
}

void EquipmentModule::OnDependenciesResolved()
{
	// Creating and selling items dereference these pointers unchecked, so neither may happen
	// before this method has run.
	itemsRouting = &RequireModule<ItemsRoutingModule>(SharedLogic());
	random = &RequireModule<RandomModule>(SharedLogic());
	currency = &RequireModule<CurrencyModule>(SharedLogic());
	itemsRouting->RegisterStorage(*this);
}

void EquipmentModule::MakeDefaultState()
{
	// The fresh record drops whatever was owned, equipped, unseen or lost; RepairShape then
	// supplies four empty lists and four empty slots.
	State = EquipmentModuleState{};
	RepairShape();
}

void EquipmentModule::SetSerializedState(std::span<const uint8_t> bytes)
{
	SharedLogicModule::SetSerializedState(bytes);
	// Has to follow the base call, since the decoded bytes can leave lists null or too short.
	RepairShape();
}

void EquipmentModule::EquipItemInSlot(const std::optional<std::string>& allocatedId, SlotType slotType)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Refuses an id that is null, not in this slot's own list, or already in the slot. A null id
	// therefore cannot be used to empty a slot; UnequipSlot does that.
	if (!CanEquipItemInSlot(allocatedId, slotType))
	{
		return;
	}
	EquipmentSlot& slot = Slot(slotType);
	// Swaps the new id in and keeps the old one for the event. The replaced item needs no further
	// step, as it never left its list.
	std::optional<std::string> previous = std::exchange(slot.EquipmentAllocatedId, allocatedId);
	OnEquipmentSlotChanged.Schedule(slotType, std::move(previous), allocatedId);
}

void EquipmentModule::UnequipSlot(SlotType slotType)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	EquipmentSlot& slot = Slot(slotType);
	// An empty slot returns early, so no change event is raised when nothing changed.
	if (!slot.EquipmentAllocatedId)
	{
		return;
	}
	std::optional<std::string> previous = std::exchange(slot.EquipmentAllocatedId, std::nullopt);
	OnEquipmentSlotChanged.Schedule(slotType, std::move(previous), std::nullopt);
}

void EquipmentModule::SetItemSeen(const std::optional<std::string>& allocatedId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	std::vector<std::optional<std::string>>& unseen = Unseen();
	if (allocatedId)
	{
		// Erases the first match only, and an id that is not listed is no error.
		const auto found = std::find(unseen.begin(), unseen.end(), *allocatedId);
		if (found != unseen.end())
		{
			unseen.erase(found);
		}
	}
	// Raised even when nothing was erased, so a listener cannot take it as proof that the unseen
	// list changed.
	OnItemSetSeen.Schedule();
}

void EquipmentModule::SellItem(const std::optional<std::string>& allocatedId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Resolves equipment and weapon modules alike, so both can be sold; an id that is not owned
	// ends the command without an error.
	const std::optional<std::string> defId = GetDefId(allocatedId);
	if (!defId)
	{
		return;
	}
	const Zarnok::ItemDef* const* item = defs.ItemDefDict.Find(*defId);
	// Thrown before anything is removed or paid, so an unknown definition leaves the state as it
	// was.
	if (item == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("ItemDef with id " + *defId + " doesnt exist!");
	}
	const int32_t price = (*item)->SellPrice;
	// Payment depends on this result. RemoveEquipment refuses an equipped item, for example, and a
	// refused removal must not earn money.
	if (!itemsRouting->RemoveItem(ItemData{defId, 1}, allocatedId))
	{
		return;
	}
	// An item priced 0 is still removed, but adds no currency and raises no money event.
	if (price > 0)
	{
		currency->AddCurrency(Zarnok::CurrencyType::Soft, price);
		onMoneyGained.Schedule(Zarnok::CurrencyType::Soft, price);
	}
}

// Moves the equipped items out of the owned lists into a newly built lost list and empties their
// slots. Unequipped items stay owned.
void EquipmentModule::MarkCurrentEquipmentAsLost()
{
	std::vector<EquipmentStateUnion> lost;
	for (SlotType slotType : AllSlots)
	{
		EquipmentSlot& slot = Slot(slotType);
		if (!slot.EquipmentAllocatedId)
		{
			continue;
		}
		// A copy is needed: the slot is reset below, and the event still has to carry the old id.
		const std::optional<std::string> id = slot.EquipmentAllocatedId;
		std::vector<EquipmentStateUnion>& list = List(slotType);
		const auto owned =
			std::find_if(list.begin(), list.end(), [&](const auto& element) { return HasId(element, id); });
		// The item is copied to the lost list before the erase below destroys the original. A slot
		// whose id matches no owned item adds nothing here but is still emptied.
		if (owned != list.end())
		{
			lost.push_back(*owned);
		}
		std::erase_if(list, [&](const EquipmentStateUnion& element) { return HasId(element, id); });
		slot.EquipmentAllocatedId.reset();
		OnEquipmentSlotChanged.Schedule(slotType, id, std::nullopt);
	}
	// Replaces the earlier lost list instead of extending it: items lost before and not recovered
	// are dropped, even when nothing was equipped this time.
	State.lostEquipment = std::move(lost);
}

// Returns one lost item to the owned lists, without equipping it. Throws when the id is null or
// not in the lost list.
void EquipmentModule::MarkEquipmentAsRecovered(const std::optional<std::string>& allocatedId)
{
	std::vector<EquipmentStateUnion>* lost = State.lostEquipment ? &*State.lostEquipment : nullptr;
	const auto found = lost != nullptr ? std::find_if(lost->begin(), lost->end(),
	                                                  [&](const auto& element) { return HasId(element, allocatedId); })
	                                   : std::vector<EquipmentStateUnion>::iterator{};
	// The null test must stay first: without a lost list, found is a default iterator that may not
	// be compared with anything.
	if (lost == nullptr || found == lost->end())
	{
		throw platform::runtime::NoMatchingElementError("No lost equipment with id '" + allocatedId.value_or("") + "'");
	}
	// Cloned before the erase, which destroys the element and the state it holds.
	std::unique_ptr<EquipmentState> state = found->Get()->Clone();
	lost->erase(found);
	// Range weapons alone carry modules here, so the cast skips this step for other equipment. It
	// runs before the weapon rejoins the owned list.
	if (auto* weapon = dynamic_cast<RangeWeaponState*>(state.get()))
	{
		DropModulesTakenElsewhere(*weapon);
	}
	// Passing false keeps a recovered item from being marked as new again.
	AddItemState(std::move(state), false);
}

bool EquipmentModule::IsEquipmentLost(const std::optional<std::string>& allocatedId) const
{
	// The lost list may be null, as RepairShape does not create it, so it is tested before use.
	return State.lostEquipment &&
	       std::any_of(State.lostEquipment->begin(), State.lostEquipment->end(),
	                   [&](const EquipmentStateUnion& element) { return HasId(element, allocatedId); });
}

// Builds a weapon with rolled module slots and buffs. The result belongs to the caller and is not
// owned by the player until it is put into a list, as AddItemState does.
std::unique_ptr<RangeWeaponState> EquipmentModule::CreateRangeWeapon(const std::optional<std::string>& defId)
{
	CheckCreatable(Zarnok::ItemType::RangeWeapon, defId);
	const Zarnok::RangeWeaponDef& def = RequireRangeWeaponDef(defId);
	auto state = std::make_unique<RangeWeaponState>();
	state->AllocatedId = itemsRouting->GetAllocatedId();
	state->DefId = defId;
	state->SlotTypes = RollSlotTypes(def);
	// Needs SlotTypes from the line above: a weapon rolled with 3 slot types gets 3 module
	// entries, so both lists share their indexes.
	state->EquippedModules.emplace(state->SlotTypes->size());
	state->PassiveBuffs = RollBuffs(def.GeneratedBuffsPoolListId);
	return state;
}

std::unique_ptr<MeleeWeaponState> EquipmentModule::CreateMeleeWeapon(const std::optional<std::string>& defId)
{
	return CreatePlain<MeleeWeaponState>(Zarnok::ItemType::MeleeWeapon, defId);
}

std::unique_ptr<BodyArmorState> EquipmentModule::CreateBodyArmor(const std::optional<std::string>& defId)
{
	return CreatePlain<BodyArmorState>(Zarnok::ItemType::BodyArmor, defId);
}

std::unique_ptr<BackpackState> EquipmentModule::CreateBackpack(const std::optional<std::string>& defId)
{
	return CreatePlain<BackpackState>(Zarnok::ItemType::Backpack, defId);
}

// Takes over a finished state and files it under the slot its own type reports. Unlike AddItem, it
// does not equip the first weapon of a kind.
void EquipmentModule::AddItemState(std::unique_ptr<EquipmentState> state, bool considerUnseen)
{
	if (state == nullptr)
	{
		throw platform::runtime::NotImplementedError("AddItemState of a null state");
	}
	// Slot and id are read now because the move below leaves state null.
	const SlotType slotType = state->Slot();
	const std::optional<std::string> id = state->AllocatedId;
	List(slotType).emplace_back(std::move(state));
	// An item without an id cannot be marked unseen, though it is still added and announced with
	// an empty id.
	if (considerUnseen && id)
	{
		Unseen().push_back(*id);
	}
	OnEquipmentAdded.Schedule(id.value_or(""), slotType);
}

std::span<const SlotType> EquipmentModule::SlotsTypes()
{
	return AllSlots;
}

std::optional<std::string> EquipmentModule::GetEquippedEquipmentId(SlotType slotType) const
{
	return GetEquipmentSlot_UNSAFE(slotType).EquipmentAllocatedId;
}

bool EquipmentModule::SlotIsEquipped(SlotType slotType) const
{
	return GetEquipmentSlot_UNSAFE(slotType).EquipmentAllocatedId.has_value();
}

bool EquipmentModule::TryGetEquippedItemAllocatedId(SlotType slotType, std::optional<std::string>& allocatedId) const
{
	// The output is overwritten even when the result is false. A slot holding an empty string as
	// id counts as not equipped here, while SlotIsEquipped reports it as equipped.
	allocatedId = GetEquippedEquipmentId(slotType);
	return allocatedId && !allocatedId->empty();
}

bool EquipmentModule::ItemIsEquippedInSlot(const std::optional<std::string>& allocatedId, SlotType slotType) const
{
	// Two null values compare equal, so a null id matches an empty slot. EquipmentIsEquipped rules
	// that case out.
	return GetEquipmentSlot_UNSAFE(slotType).EquipmentAllocatedId == allocatedId;
}

bool EquipmentModule::EquipmentIsEquipped(const std::optional<std::string>& allocatedId, SlotType slotType) const
{
	return allocatedId && ItemIsEquippedInSlot(allocatedId, slotType);
}

bool EquipmentModule::CanEquipItemInSlot(const std::optional<std::string>& allocatedId, SlotType slotType) const
{
	// The lookup covers just this slot's list, so a backpack cannot go into the body armor slot.
	// It also rejects a null id before the second test could compare it with an empty slot.
	return GetEquipment_UNSAFE(allocatedId, slotType) != nullptr && !ItemIsEquippedInSlot(allocatedId, slotType);
}

const EquipmentSlot& EquipmentModule::GetEquipmentSlot_UNSAFE(SlotType slotType) const
{
	// Relies on RepairShape having turned null slots into empty records. The reference points into
	// State and must not be kept once the state is replaced.
	return *EquipmentSlots_UNSAFE()[SlotIndex(slotType)];
}

const std::vector<std::optional<EquipmentSlot>>& EquipmentModule::EquipmentSlots_UNSAFE() const
{
	return *State.equipmentSlots;
}

const std::vector<EquipmentStateUnion>& EquipmentModule::GetEquipmentList_UNSAFE(SlotType slotType) const
{
	return (*State.equipment)[SlotIndex(slotType)];
}

// Searches one slot's list and returns the first match, or null. The state stays owned by the
// list, so the pointer must not be used after the item is removed.
const EquipmentState* EquipmentModule::GetEquipment_UNSAFE(const std::optional<std::string>& allocatedId,
                                                           SlotType slotType) const
{
	for (const EquipmentStateUnion& element : GetEquipmentList_UNSAFE(slotType))
	{
		if (HasId(element, allocatedId))
		{
			return element.Get();
		}
	}
	return nullptr;
}

const EquipmentState* EquipmentModule::GetEquipment_UNSAFE(const std::optional<std::string>& allocatedId) const
{
	// Tries the slots in AllSlots order; lost equipment is not searched.
	for (SlotType slotType : AllSlots)
	{
		if (const EquipmentState* state = GetEquipment_UNSAFE(allocatedId, slotType))
		{
			return state;
		}
	}
	return nullptr;
}

bool EquipmentModule::TryGetEquipment_UNSAFE(const std::optional<std::string>& allocatedId,
                                             const EquipmentState*& state) const
{
	state = GetEquipment_UNSAFE(allocatedId);
	return state != nullptr;
}

// Finds the first owned equipment of a definition, in slot order and then list order, equipped or
// not. With two copies owned, the one added earlier is returned.
bool EquipmentModule::TryGetOwnedItemAllocatedId(const std::optional<std::string>& defId,
                                                 std::optional<std::string>& allocatedId) const
{
	for (const EquipmentState* state : OwnedEquipmentStates_UNSAFE())
	{
		if (state->DefId == defId)
		{
			allocatedId = state->AllocatedId;
			return true;
		}
	}
	// Clears the output so that a caller's old id cannot pass for a result.
	allocatedId.reset();
	return false;
}

std::optional<std::string> EquipmentModule::GetDefId(const std::optional<std::string>& allocatedId) const
{
	// Equipment is looked up before weapon modules, so it wins if both held the same id.
	if (const EquipmentState* state = GetEquipment_UNSAFE(allocatedId))
	{
		return state->DefId;
	}
	if (const WeaponModuleState* module = GetWeaponModule_UNSAFE(allocatedId))
	{
		return module->DefId;
	}
	return std::nullopt;
}

std::vector<const EquipmentState*> EquipmentModule::OwnedEquipmentStates_UNSAFE() const
{
	std::vector<const EquipmentState*> states;
	for (SlotType slotType : AllSlots)
	{
		for (const EquipmentStateUnion& element : GetEquipmentList_UNSAFE(slotType))
		{
			// Elements without a state are left out, so callers can dereference each pointer in
			// the result.
			if (element.Get() != nullptr)
			{
				states.push_back(element.Get());
			}
		}
	}
	return states;
}

// Joins slot ids with owned states, giving the result in slot order. An empty slot, or one whose
// id matches no owned item, adds nothing, so positions in the result do not correspond to slots.
std::vector<const EquipmentState*> EquipmentModule::EquippedEquipmentStates_UNSAFE() const
{
	std::vector<const EquipmentState*> equipped;
	const std::vector<const EquipmentState*> owned = OwnedEquipmentStates_UNSAFE();
	for (SlotType slotType : AllSlots)
	{
		const std::optional<std::string> id = GetEquippedEquipmentId(slotType);
		if (!id)
		{
			continue;
		}
		for (const EquipmentState* state : owned)
		{
			if (state->AllocatedId == id)
			{
				equipped.push_back(state);
			}
		}
	}
	return equipped;
}

std::vector<std::string> EquipmentModule::EquippedEquipmentAllocatedIdsLazy() const
{
	return IdsOf(EquippedEquipmentStates_UNSAFE());
}

std::vector<std::string> EquipmentModule::OwnedEquipmentAllocatedIds() const
{
	return IdsOf(OwnedEquipmentStates_UNSAFE());
}

std::vector<std::string> EquipmentModule::OwnedModulesAllocatedIds() const
{
	return IdsOf(OwnedModulesStates_UNSAFE());
}

std::vector<const WeaponModuleState*> EquipmentModule::OwnedModulesStates_UNSAFE() const
{
	std::vector<const WeaponModuleState*> modules;
	// The pointers lead into the module vector itself, so adding or removing a module can
	// invalidate them.
	for (const std::optional<WeaponModuleState>& module : OwnedWeaponModules_UNSAFE())
	{
		if (module)
		{
			modules.push_back(&*module);
		}
	}
	return modules;
}

const std::vector<std::optional<WeaponModuleState>>& EquipmentModule::OwnedWeaponModules_UNSAFE() const
{
	return *State.weaponModules;
}

bool EquipmentModule::IsNew(const std::optional<std::string>& allocatedId) const
{
	return allocatedId &&
	       std::find(State.unseenItems->begin(), State.unseenItems->end(), *allocatedId) != State.unseenItems->end();
}

int32_t EquipmentModule::NewItemsCount() const
{
	// Unseen ids of equipment and modules share one list. Counting those that resolve to owned
	// equipment skips module ids and ids whose item is gone: with 2 weapons and 1 module unseen,
	// the result is 2.
	return static_cast<int32_t>(std::count_if(State.unseenItems->begin(), State.unseenItems->end(),
	                                          [&](const std::optional<std::string>& id)
	                                          { return GetEquipment_UNSAFE(id) != nullptr; }));
}

int32_t EquipmentModule::NewModulesCount() const
{
	// The counterpart of NewItemsCount: an id counts when it resolves to a weapon module.
	return static_cast<int32_t>(std::count_if(State.unseenItems->begin(), State.unseenItems->end(),
	                                          [&](const std::optional<std::string>& id)
	                                          { return GetWeaponModule_UNSAFE(id) != nullptr; }));
}

int32_t EquipmentModule::GetItemCount(Zarnok::ItemType type, const std::string& itemId) const
{
	if (type == Zarnok::ItemType::WeaponModule)
	{
		return static_cast<int32_t>(std::count_if(
			OwnedWeaponModules_UNSAFE().begin(), OwnedWeaponModules_UNSAFE().end(),
			[&](const std::optional<WeaponModuleState>& module) { return module && module->DefId == itemId; }));
	}
	// Guards ToSlotType, which throws for other types; a type not stored here simply counts 0.
	if (!EquipmentExtensions::IsEquipment(type))
	{
		return 0;
	}
	const std::vector<EquipmentStateUnion>& list = GetEquipmentList_UNSAFE(EquipmentExtensions::ToSlotType(type));
	// Equipped items are included, as they stay in the list; lost ones are not.
	return static_cast<int32_t>(std::count_if(list.begin(), list.end(),
	                                          [&](const EquipmentStateUnion& element)
	                                          { return element.Get() != nullptr && element.Get()->DefId == itemId; }));
}

// Creates Count separate items, each with its own id, as these types do not stack. A count of 0 or
// less adds nothing. Types other than weapon modules and equipment throw in ToSlotType before any
// change.
void EquipmentModule::AddItem(Zarnok::ItemType type, const ItemData& inventoryItemData)
{
	const std::optional<std::string>& defId = inventoryItemData.ItemId;
	if (type == Zarnok::ItemType::WeaponModule)
	{
		D::Assert(defId && defs.WeaponModuleDefDict.Contains(*defId));
		CheckCreatable(type, defId);
		for (int32_t index = 0; index < inventoryItemData.Count; ++index)
		{
			WeaponModuleState module = CreateWeaponModule(*defId);
			// Copied out because the module is moved into the list on the next line, while its id
			// is still needed twice.
			const std::string id = *module.AllocatedId;
			Modules().push_back(std::move(module));
			Unseen().push_back(id);
			OnWeaponModuleAdded.Schedule(id, *defId);
		}
		return;
	}
	const SlotType slotType = EquipmentExtensions::ToSlotType(type);
	CheckCreatable(type, defId);
	for (int32_t index = 0; index < inventoryItemData.Count; ++index)
	{
		std::unique_ptr<EquipmentState> state = Create(slotType, defId);
		const std::string id = *state->AllocatedId;
		List(slotType).emplace_back(std::move(state));
		// The first range or melee weapon is equipped on arrival. Adding 2 to an empty list equips
		// the first, when the size is 1, and leaves the second, when it is 2. Armor and backpacks
		// are not equipped here.
		if (EquipmentExtensions::IsEquippableInRaid(type) && List(slotType).size() == 1)
		{
			// Must follow the append, since equipping looks the id up in the list. The slot change
			// is therefore scheduled ahead of OnEquipmentAdded for the same item.
			EquipItemInSlot(id, slotType);
		}
		Unseen().push_back(id);
		OnEquipmentAdded.Schedule(id, slotType);
	}
}

bool EquipmentModule::RemoveItem(Zarnok::ItemType type, const ItemData& inventoryItemData,
                                 const std::optional<std::string>& allocatedItemId)
{
	// Items are removed one at a time by id, so a request without an id fails, and the Count in
	// the data is not used.
	if (!allocatedItemId)
	{
		return false;
	}
	if (type == Zarnok::ItemType::WeaponModule)
	{
		return RemoveWeaponModule(*allocatedItemId, inventoryItemData.ItemId);
	}
	// Returns false instead of letting ToSlotType throw on a type not stored here.
	if (!EquipmentExtensions::IsEquipment(type))
	{
		return false;
	}
	return RemoveEquipment(EquipmentExtensions::ToSlotType(type), *allocatedItemId, inventoryItemData.ItemId);
}

// Restores the shape the accessors depend on: four equipment lists, four non-null slots, and
// non-null module and unseen lists. It fills gaps without discarding entries, so running it again
// changes nothing.
void EquipmentModule::RepairShape()
{
	State.equipment = State.equipment.value_or(std::vector<std::vector<EquipmentStateUnion>>{});
	// Grows but never shrinks: 2 lists become 4 with the new ones empty, while a longer list keeps
	// its extra entries.
	if (State.equipment->size() < SlotCount)
	{
		State.equipment->resize(SlotCount);
	}
	if (!State.equipmentSlots)
	{
		State.equipmentSlots.emplace();
	}
	if (State.equipmentSlots->size() < SlotCount)
	{
		State.equipmentSlots->resize(SlotCount, EquipmentSlot{});
	}
	// Every slot is a record: a null one (read from nil) becomes an empty slot.
	for (std::optional<EquipmentSlot>& slot : *State.equipmentSlots)
	{
		if (!slot)
		{
			slot.emplace();
		}
	}
	if (!State.weaponModules)
	{
		State.weaponModules.emplace();
	}
	if (!State.unseenItems)
	{
		State.unseenItems.emplace();
	}
}

std::vector<EquipmentStateUnion>& EquipmentModule::List(SlotType slotType)
{
	// Dereferences without a null check, as RepairShape guarantees the outer list; a bad slot
	// value throws in SlotIndex.
	return (*State.equipment)[SlotIndex(slotType)];
}

EquipmentSlot& EquipmentModule::Slot(SlotType slotType)
{
	return *(*State.equipmentSlots)[SlotIndex(slotType)];
}

std::vector<std::optional<WeaponModuleState>>& EquipmentModule::Modules()
{
	return *State.weaponModules;
}

std::vector<std::optional<std::string>>& EquipmentModule::Unseen()
{
	return *State.unseenItems;
}

// Shared by the equipment kinds that have nothing to roll: a new state gets just an id and a
// definition. The definition is checked before an id is requested.
template <class T>
std::unique_ptr<T> EquipmentModule::CreatePlain(Zarnok::ItemType type, const std::optional<std::string>& defId)
{
	CheckCreatable(type, defId);
	auto state = std::make_unique<T>();
	state->AllocatedId = itemsRouting->GetAllocatedId();
	state->DefId = defId;
	return state;
}

std::unique_ptr<EquipmentState> EquipmentModule::Create(SlotType slotType, const std::optional<std::string>& defId)
{
	switch (slotType)
	{
		case SlotType::RangeWeapon:
			return CreateRangeWeapon(defId);
		case SlotType::MeleeWeapon:
			return CreateMeleeWeapon(defId);
		case SlotType::BodyArmor:
			return CreateBodyArmor(defId);
		case SlotType::Backpack:
			return CreateBackpack(defId);
	}
	// Reached only by a value that names no slot, since each case returns.
	throw platform::runtime::IndexOutOfRangeError();
}

bool EquipmentModule::RemoveEquipment(SlotType slotType, const std::string& allocatedId,
                                      const std::optional<std::string>& defId)
{
	std::vector<EquipmentStateUnion>& list = List(slotType);
	const auto found = std::find_if(list.begin(), list.end(),
	                                [&](const EquipmentStateUnion& element) { return HasId(element, allocatedId); });
	// The end test comes first because the others read the found item. The definition must match
	// the one requested, and an equipped item has to be unequipped first, which keeps a slot from
	// pointing at a removed item.
	if (found == list.end() || found->Get()->DefId != defId || ItemIsEquippedInSlot(allocatedId, slotType))
	{
		return false;
	}
	list.erase(found);
	OnEquipmentRemoved.Schedule(allocatedId, slotType);
	return true;
}

template <class States>
std::vector<std::string> EquipmentModule::IdsOf(const States& states)
{
	std::vector<std::string> ids;
	for (const auto* state : states)
	{
		// States without an id are skipped, so the result can be shorter than the input and must
		// not be matched to it by index.
		if (state->AllocatedId)
		{
			ids.push_back(*state->AllocatedId);
		}
	}
	return ids;
}

} // namespace TavrikLib::SharedLogic::Modules
