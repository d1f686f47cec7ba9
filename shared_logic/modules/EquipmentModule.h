#pragma once

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/EquipmentRecords.h"
#include "shared_logic/modules/IItemTypeStorage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
struct RangeWeaponDef;
struct WeaponModuleDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class CurrencyModule;
class ItemsRoutingModule;
class RandomModule;

/// The player's weapons, armour, backpacks and weapon modules as single items with allocated ids: the four
/// equipment slots, selling, the unseen list, lost and recovered equipment, and the weapon modules inserted into
/// range weapons' rolled module slots. Storage of RangeWeapon, MeleeWeapon, WeaponModule, BodyArmor and Backpack.
///
/// Rolls (range weapon slot kinds and passive buffs, module passive buffs) draw from the random module, after the
/// new allocated id. Creation is checked against the definitions before anything changes, so a gain that cannot
/// be made takes no id and draws nothing.
///
/// Queries ending in _UNSAFE hand out live state objects: callers must not change them, and a pointer is valid
/// only until the next command.
class EquipmentModule : public SharedLogicBase::SharedLogicModule<EquipmentModuleState>, public IItemTypeStorage
{
public:
	explicit EquipmentModule(SharedLogicBase::ModuleContext& context);

	// Events, in delivery order.
	/// (module allocated id, module definition id): a module was created by a gain.
	SharedLogicBase::ScheduledAction<std::string, std::string> OnWeaponModuleAdded;
	/// (module allocated id, module definition id): a module was removed through items routing.
	SharedLogicBase::ScheduledAction<std::string, std::string> OnWeaponModuleRemoved;
	/// (module allocated id, weapon allocated id): a module was put into a weapon slot.
	SharedLogicBase::ScheduledAction<std::string, std::string> OnWeaponModuleInsert;
	/// (module allocated id, weapon allocated id): a module was taken out of a weapon slot.
	SharedLogicBase::ScheduledAction<std::string, std::string> OnWeaponModuleTakeOut;
	/// (slot, previous allocated id, new allocated id; nullopt when emptied).
	SharedLogicBase::ScheduledAction<SlotType, std::optional<std::string>, std::optional<std::string>>
		OnEquipmentSlotChanged;
	/// (allocated id); no rule schedules it.
	SharedLogicBase::ScheduledAction<std::string> OnEquipmentDurabilityChanged;
	/// (allocated id, slot): an equipment item was created or given back after a lost raid.
	SharedLogicBase::ScheduledAction<std::string, SlotType> OnEquipmentAdded;
	/// (allocated id, slot): an equipment item was removed through items routing.
	SharedLogicBase::ScheduledAction<std::string, SlotType> OnEquipmentRemoved;
	/// SetItemSeen ran.
	SharedLogicBase::ScheduledAction<> OnItemSetSeen;
	/// (Soft, price) after a paid sale.
	SharedLogicBase::ScheduledAction<Zarnok::CurrencyType, int32_t> onMoneyGained;

	/// Finds items routing, random and currency, and registers as a storage.
	void OnDependenciesResolved() override;
	/// Four empty lists, four empty slots, no modules, nothing unseen, nothing lost.
	void MakeDefaultState() override;
	/// Decodes, then repairs the shape: missing lists become empty, the equipment lists and slot records are
	/// padded to four (a stored state with more keeps them, unused).
	void SetSerializedState(std::span<const uint8_t> bytes) override;

	// Commands.
	/// When CanEquipItemInSlot: the slot takes the id and OnEquipmentSlotChanged(slot, previous, id) is
	/// scheduled; otherwise nothing. Throws IndexOutOfRangeError for a slot outside 0..3.
	void EquipItemInSlot(const std::optional<std::string>& allocatedId, SlotType slotType);
	/// When the slot holds an id: empties it and schedules OnEquipmentSlotChanged(slot, previous, nullopt).
	/// Throws IndexOutOfRangeError for a slot outside 0..3.
	void UnequipSlot(SlotType slotType);
	/// Removes the first occurrence of the id from the unseen list, if any; always schedules OnItemSetSeen.
	void SetItemSeen(const std::optional<std::string>& allocatedId);
	/// Sells owned equipment or an owned module for its item row's SellPrice in soft currency, through items
	/// routing. An unknown id does nothing; an equipped item is refused (removed nothing, paid nothing). A module
	/// sitting in a weapon is taken out first. onMoneyGained only for a price above 0.
	void SellItem(const std::optional<std::string>& allocatedId);
	/// Puts an owned module into slot `slotIndex` of an owned range weapon (replacing what was there) and schedules
	/// OnWeaponModuleInsert. Does nothing when the module is not owned, does not fit the slot's kind, or already
	/// sits in some slot. Throws KeyNotFoundError when the weapon is not an owned range weapon and
	/// IndexOutOfRangeError for a slot index outside its slots.
	void EquipRangeWeaponModule(const std::optional<std::string>& moduleAllocatedId,
	                            const std::optional<std::string>& weaponAllocatedId, int32_t slotIndex);
	/// Empties slot `slotIndex` of the weapon and schedules OnWeaponModuleTakeOut when that slot holds this
	/// module; otherwise nothing. Throws as EquipRangeWeaponModule for the weapon and the index.
	void UnequipRangeWeaponModule(const std::optional<std::string>& moduleAllocatedId,
	                              const std::optional<std::string>& weaponAllocatedId, int32_t slotIndex);
	/// When the module is owned and sits in an owned range weapon: clears the first slot of that weapon holding it
	/// and schedules OnWeaponModuleTakeOut(module, weapon). Otherwise nothing.
	void TakeOutModuleFromWeapon(const std::optional<std::string>& moduleAllocatedId);
	/// When CanEquipModule: takes the module out of its weapon, then puts it into the first slot of the weapon
	/// whose kind equals the module's Type (replacing what was there) and schedules OnWeaponModuleInsert. Without
	/// such a slot the module stays taken out.
	void InsertModuleInWeapon(const std::optional<std::string>& moduleAllocatedId,
	                          const std::optional<std::string>& weaponAllocatedId);

	// Operations for the match results and mercenaries modules.
	/// After a raid without extraction: lostEquipment becomes what the slots hold (slot order), those items leave
	/// their lists and every slot is emptied (OnEquipmentSlotChanged each). No removal events.
	void MarkCurrentEquipmentAsLost();
	/// Gives back the first lost entry with this id (AddItemState, not unseen) and drops it from lostEquipment,
	/// so it can be recovered once. A recovered range weapon keeps only the modules that are still owned and sit
	/// in no other weapon: while it was lost its modules counted as free. Throws NoMatchingElementError when no
	/// lost entry has the id.
	void MarkEquipmentAsRecovered(const std::optional<std::string>& allocatedId);
	/// Whether lostEquipment holds an entry with this id (MarkEquipmentAsRecovered would succeed).
	bool IsEquipmentLost(const std::optional<std::string>& allocatedId) const;
	/// A new range weapon of the definition with a new allocated id and its rolls; not stored. Throws
	/// KeyNotFoundError for a missing definition row and RuntimeError for slot or buff pools that cannot give the
	/// rolls (then no id was taken and nothing drawn).
	std::unique_ptr<RangeWeaponState> CreateRangeWeapon(const std::optional<std::string>& defId);
	/// A new melee weapon with a new allocated id; not stored. Throws KeyNotFoundError for a missing row.
	std::unique_ptr<MeleeWeaponState> CreateMeleeWeapon(const std::optional<std::string>& defId);
	/// A new body armour with a new allocated id; not stored. Throws KeyNotFoundError for a missing row.
	std::unique_ptr<BodyArmorState> CreateBodyArmor(const std::optional<std::string>& defId);
	/// A new backpack with a new allocated id; not stored. Throws KeyNotFoundError for a missing row.
	std::unique_ptr<BackpackState> CreateBackpack(const std::optional<std::string>& defId);
	/// Appends the state to its class's slot list, its id to the unseen list when considerUnseen, and schedules
	/// OnEquipmentAdded. Throws NotImplementedError for a null state.
	void AddItemState(std::unique_ptr<EquipmentState> state, bool considerUnseen);

	// Slot queries.
	/// RangeWeapon, MeleeWeapon, BodyArmor, Backpack.
	static std::span<const SlotType> SlotsTypes();
	std::optional<std::string> EquippedRangeWeaponId() const { return GetEquippedEquipmentId(SlotType::RangeWeapon); }
	std::optional<std::string> EquippedMeleeWeaponId() const { return GetEquippedEquipmentId(SlotType::MeleeWeapon); }
	std::optional<std::string> EquippedBodyArmorId() const { return GetEquippedEquipmentId(SlotType::BodyArmor); }
	std::optional<std::string> EquippedBackpackId() const { return GetEquippedEquipmentId(SlotType::Backpack); }
	/// The id in the slot, or nullopt. Throws IndexOutOfRangeError for a slot outside 0..3 (as every slot query).
	std::optional<std::string> GetEquippedEquipmentId(SlotType slotType) const;
	/// The slot holds an id.
	bool SlotIsEquipped(SlotType slotType) const;
	/// The slot holds an id.
	bool CanUnequipSlot(SlotType slotType) const { return SlotIsEquipped(slotType); }
	/// The slot's id in `allocatedId`; true when it is neither null nor empty.
	bool TryGetEquippedItemAllocatedId(SlotType slotType, std::optional<std::string>& allocatedId) const;
	/// The slot's id equals `allocatedId` (nullopt equals an empty slot).
	bool ItemIsEquippedInSlot(const std::optional<std::string>& allocatedId, SlotType slotType) const;
	/// False for nullopt; otherwise ItemIsEquippedInSlot.
	bool EquipmentIsEquipped(const std::optional<std::string>& allocatedId, SlotType slotType) const;
	/// The id is owned in the slot's list and is not the id already in the slot.
	bool CanEquipItemInSlot(const std::optional<std::string>& allocatedId, SlotType slotType) const;
	const EquipmentSlot& GetEquipmentSlot_UNSAFE(SlotType slotType) const;
	/// The four slot records.
	const std::vector<std::optional<EquipmentSlot>>& EquipmentSlots_UNSAFE() const;

	// Equipment queries.
	/// The slot's owned list (may hold null and unknown elements).
	const std::vector<EquipmentStateUnion>& GetEquipmentList_UNSAFE(SlotType slotType) const;
	/// The slot's states as T, null and unknown elements passed over. Throws InvalidCastError for an element of
	/// another class.
	template <class T>
	std::vector<const T*> GetEquipmentList_UNSAFE(SlotType slotType) const;
	/// The first state with the id in the slot's list, or nullptr.
	const EquipmentState* GetEquipment_UNSAFE(const std::optional<std::string>& allocatedId, SlotType slotType) const;
	/// The same when it is a T, else nullptr.
	template <class T>
	const T* GetEquipment_UNSAFE(const std::optional<std::string>& allocatedId, SlotType slotType) const
	{
		return dynamic_cast<const T*>(GetEquipment_UNSAFE(allocatedId, slotType));
	}
	/// The first owned state with the id, slot lists in slot order, or nullptr.
	const EquipmentState* GetEquipment_UNSAFE(const std::optional<std::string>& allocatedId) const;
	/// GetEquipment_UNSAFE into `state`; true when found.
	bool TryGetEquipment_UNSAFE(const std::optional<std::string>& allocatedId, const EquipmentState*& state) const;
	/// The id of the first owned state (slot order, list order) of the definition; false and nullopt when none.
	bool TryGetOwnedItemAllocatedId(const std::optional<std::string>& defId,
	                                std::optional<std::string>& allocatedId) const;
	/// DefId of the owned equipment with the id, else of the owned module, else nullopt.
	std::optional<std::string> GetDefId(const std::optional<std::string>& allocatedId) const;
	/// Every owned state, slot list by slot list.
	std::vector<const EquipmentState*> OwnedEquipmentStates_UNSAFE() const;
	/// The ids of OwnedEquipmentStates_UNSAFE.
	std::vector<std::string> OwnedEquipmentAllocatedIdsLazy() const { return OwnedEquipmentAllocatedIds(); }
	/// For each equipped slot in slot order, every owned state with its id (all lists searched).
	std::vector<const EquipmentState*> EquippedEquipmentStates_UNSAFE() const;
	/// The ids of EquippedEquipmentStates_UNSAFE.
	std::vector<std::string> EquippedEquipmentAllocatedIdsLazy() const;
	/// Every owned state, slot list by slot list.
	std::vector<const EquipmentState*> Owned_Equipment_UNSAFE() const { return OwnedEquipmentStates_UNSAFE(); }
	/// The ids of all owned equipment, slot list by slot list.
	std::vector<std::string> OwnedEquipmentAllocatedIds() const;
	/// The ids of all owned modules, in order of gain.
	std::vector<std::string> OwnedModulesAllocatedIds() const;
	/// Every owned module state, in order of gain.
	std::vector<const WeaponModuleState*> OwnedModulesStates_UNSAFE() const;
	/// The live module list.
	const std::vector<std::optional<WeaponModuleState>>& OwnedWeaponModules_UNSAFE() const;
	/// The id is in the unseen list.
	bool IsNew(const std::optional<std::string>& allocatedId) const;
	/// Unseen entries that are owned equipment (repeats counted).
	int32_t NewItemsCount() const;
	/// Unseen entries that are owned modules (repeats counted).
	int32_t NewModulesCount() const;

	// Weapon module queries.
	/// The first owned module with the id, or nullptr.
	const WeaponModuleState* GetWeaponModule_UNSAFE(const std::optional<std::string>& allocatedId) const;
	/// True with the first owned range weapon (list order) whose slots hold the module; false and nullopt else.
	bool ModuleEquipped(const std::optional<std::string>& moduleId, std::optional<std::string>& weaponId) const;
	/// ModuleEquipped with the slot index; false, nullopt and -1 when not found.
	bool RangeWeaponModuleIsEquipped(const std::optional<std::string>& moduleId, std::optional<std::string>& weaponId,
	                                 int32_t& slotIndex) const;
	/// The id in that slot of that owned weapon; true when neither null nor empty. False for an unknown weapon or
	/// an index outside its slots.
	bool TryGetRangeWeaponEquippedModule(const std::optional<std::string>& weaponAllocatedId, int32_t slotIndex,
	                                     std::optional<std::string>& moduleAllocatedId) const;
	/// The weapon is an owned range weapon, the module is owned, and its kind is ANY or among the weapon's slot
	/// kinds. Tags are not consulted. Throws KeyNotFoundError for a module without definition row.
	bool CanEquipModule(const std::optional<std::string>& moduleAllocatedId,
	                    const std::optional<std::string>& weaponAllocatedId) const;
	/// Ids of owned modules of the kind (all for ANY), in order of gain.
	std::vector<std::string> GetModulesAllocatedIdsLazy(Zarnok::WeaponModuleType type) const;
	/// Ids of owned modules of the kind (all for ANY) that fit the owned range weapon by tags. Throws
	/// KeyNotFoundError when the weapon is not an owned range weapon or lacks its definition row.
	std::vector<std::string> GetFittingModulesAllocatedIdsLazy(const std::optional<std::string>& weaponAllocatedId,
	                                                           Zarnok::WeaponModuleType type) const;
	/// Definition ids of the range weapon definitions (table order) that the owned module fits by tags; empty for
	/// a module not owned.
	std::vector<std::string> GetFittingWeaponIds(const std::optional<std::string>& moduleAllocatedId) const;

	// Storage, through items routing only.
	std::span<const Zarnok::ItemType> SupportedItemTypes() const override { return supportedTypes; }
	/// Owned states of the type's slot list (or owned modules) with the definition id; 0 for other types.
	int32_t GetItemCount(Zarnok::ItemType type, const std::string& itemId) const override;
	/// Creates Count single items (the first range and melee weapon of each kind is equipped at once). Throws for
	/// a missing definition row or rolls that cannot be made, before anything changed.
	void AddItem(Zarnok::ItemType type, const ItemData& inventoryItemData) override;
	/// Removes the single item allocatedItemId, whatever Count says. False for nullopt, an id not owned under
	/// the type, an item of another definition than inventoryItemData.ItemId, or an equipped item. A removed module
	/// is also taken out of every weapon slot holding it (OnWeaponModuleTakeOut each).
	bool RemoveItem(Zarnok::ItemType type, const ItemData& inventoryItemData,
	                const std::optional<std::string>& allocatedItemId) override;
	/// Always true.
	bool ItemCanBeAdded(Zarnok::ItemType, const ItemData&) const override { return true; }

private:
	/// Missing lists become empty; the equipment lists and slot records are padded to SlotCount.
	void RepairShape();
	std::vector<EquipmentStateUnion>& List(SlotType slotType);
	EquipmentSlot& Slot(SlotType slotType);
	std::vector<std::optional<WeaponModuleState>>& Modules();
	std::vector<std::optional<std::string>>& Unseen();
	RangeWeaponState* FindOwnedRangeWeapon(const std::optional<std::string>& weaponAllocatedId);
	const RangeWeaponState* FindOwnedRangeWeapon(const std::optional<std::string>& weaponAllocatedId) const;
	RangeWeaponState& RequireOwnedRangeWeapon(const std::optional<std::string>& weaponAllocatedId);
	const Zarnok::WeaponModuleDef& RequireModuleDef(const std::optional<std::string>& defId) const;
	const Zarnok::RangeWeaponDef& RequireRangeWeaponDef(const std::optional<std::string>& defId) const;
	/// Whether a module of `moduleType` may sit in a slot of `slotKind`.
	static bool KindFits(Zarnok::WeaponModuleType moduleType, Zarnok::WeaponModuleType slotKind);
	/// Throws unless a state of the definition can be created (row present, rolls possible).
	void CheckCreatable(Zarnok::ItemType type, const std::optional<std::string>& defId) const;
	void CheckBuffRollPossible(const std::string& poolListId) const;
	std::vector<Zarnok::WeaponModuleType> RollSlotTypes(const Zarnok::RangeWeaponDef& def);
	std::optional<std::vector<std::optional<std::string>>> RollBuffs(const std::string& poolListId);
	WeaponModuleState CreateWeaponModule(const std::string& defId);
	/// Clears every slot of every owned range weapon that holds the module, scheduling OnWeaponModuleTakeOut each.
	void TakeOutEverywhere(const std::string& moduleAllocatedId);
	/// Empties the slots of a weapon coming back from a lost raid whose module is no longer owned or now sits in an
	/// owned weapon, so that no module is ever inserted in two weapons. Schedules nothing: the modules were free.
	void DropModulesTakenElsewhere(RangeWeaponState& weapon) const;
	/// A melee weapon, body armour or backpack state with a new allocated id.
	template <class T>
	std::unique_ptr<T> CreatePlain(Zarnok::ItemType type, const std::optional<std::string>& defId);
	/// A new state of the slot's class.
	std::unique_ptr<EquipmentState> Create(SlotType slotType, const std::optional<std::string>& defId);
	/// The allocated ids of the states that have one.
	template <class States>
	static std::vector<std::string> IdsOf(const States& states);
	bool RemoveEquipment(SlotType slotType, const std::string& allocatedId, const std::optional<std::string>& defId);
	bool RemoveWeaponModule(const std::string& allocatedId, const std::optional<std::string>& defId);

	static constexpr std::array<Zarnok::ItemType, 5> supportedTypes{
		Zarnok::ItemType::RangeWeapon, Zarnok::ItemType::MeleeWeapon, Zarnok::ItemType::WeaponModule,
		Zarnok::ItemType::BodyArmor, Zarnok::ItemType::Backpack};
	const Zarnok::Definitions& defs;
	ItemsRoutingModule* itemsRouting = nullptr;
	RandomModule* random = nullptr;
	CurrencyModule* currency = nullptr;
};

template <class T>
std::vector<const T*> EquipmentModule::GetEquipmentList_UNSAFE(SlotType slotType) const
{
	std::vector<const T*> states;
	for (const EquipmentStateUnion& element : GetEquipmentList_UNSAFE(slotType))
	{
		if (element.Get() == nullptr)
		{
			continue;
		}
		const T* state = element.As<T>();
		if (state == nullptr)
		{
			throw platform::runtime::InvalidCastError();
		}
		states.push_back(state);
	}
	return states;
}

} // namespace TavrikLib::SharedLogic::Modules
