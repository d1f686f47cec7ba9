// The weapon-module half of EquipmentModule: module slots of range weapons, the module commands and queries, and
// the rolls made when a range weapon or a module is created.
#include "libs/utils/D.h"
#include "platform/core/Log.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/Decimal.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/RandomModule.h"

#include <algorithm>

namespace TavrikLib::SharedLogic::Modules
{

namespace
{

using SharedLogicBase::Decimal;
using Zarnok::WeaponModuleType;

/// Matches the owned module with the allocated id; a null entry is none.
auto HasModuleId(const std::string& allocatedId)
{
	// The lambda holds a reference to the id, not a copy, so the string must outlive the
	// predicate; the callers here use it within one find_if call.
	return [&allocatedId](const std::optional<WeaponModuleState>& module)
	{ return module && module->AllocatedId == allocatedId; };
}

// A null key is reported as an empty one, so the message then reads "The given key '' was not
// present in the dictionary."
[[noreturn]] void ThrowMissingKey(const std::optional<std::string>& key)
{
	throw platform::runtime::KeyNotFoundError("The given key '" + key.value_or("") +
	                                          "' was not present in the dictionary.");
}

// Turns a failed lookup into KeyNotFoundError, so callers get a reference and need no null check.
// A null key is never passed to the dictionary; it fails like an unknown one.
template <class Row>
const Row& RequireRow(const Zarnok::DefDict<Row>& dictionary, const std::optional<std::string>& key)
{
	const Row* const* row = key ? dictionary.Find(*key) : nullptr;
	if (row == nullptr)
	{
		ThrowMissingKey(key);
	}
	return **row;
}

/// Every tag of the module is among the weapon's (ordinal equality); a module without tags fits every weapon.
bool FitsByTags(const Zarnok::WeaponModuleDef& module, const Zarnok::RangeWeaponDef& weapon)
{
	return std::all_of(module.CompatibilityTags.begin(), module.CompatibilityTags.end(),
	                   [&](const std::string& tag)
	                   {
						   return std::find(weapon.CompatibilityTags.begin(), weapon.CompatibilityTags.end(), tag) !=
		                          weapon.CompatibilityTags.end();
					   });
}

// The pointers refer to rows inside the definitions and keep table order. CheckCreatable and
// RollSlotTypes both select rows through this function, so the check counts the same rows that the
// roll draws from.
std::vector<const Zarnok::WeaponModuleSlotPoolDef*> SlotPoolRows(const Zarnok::Definitions& defs,
                                                                 const std::string& tag)
{
	std::vector<const Zarnok::WeaponModuleSlotPoolDef*> rows;
	for (const Zarnok::WeaponModuleSlotPoolDef& row : defs.WeaponModuleSlotPoolDefs)
	{
		if (row.Tag == tag)
		{
			rows.push_back(&row);
		}
	}
	return rows;
}

std::vector<const Zarnok::EquipmentBuffsPoolListDef*> PoolListRows(const Zarnok::Definitions& defs,
                                                                   const std::string& poolListId)
{
	std::vector<const Zarnok::EquipmentBuffsPoolListDef*> rows;
	for (const Zarnok::EquipmentBuffsPoolListDef& row : defs.EquipmentBuffsPoolListDefs)
	{
		if (row.BuffsPoolListId == poolListId)
		{
			rows.push_back(&row);
		}
	}
	return rows;
}

std::vector<const Zarnok::EquipmentBuffsPoolDef*> PoolRows(const Zarnok::Definitions& defs, const std::string& poolId)
{
	std::vector<const Zarnok::EquipmentBuffsPoolDef*> rows;
	for (const Zarnok::EquipmentBuffsPoolDef& row : defs.EquipmentBuffsPoolDefs)
	{
		if (row.BuffsPoolId == poolId)
		{
			rows.push_back(&row);
		}
	}
	return rows;
}

// The check and the roll share this conversion, so a row counted as pickable enters the roll with
// the very same weight.
Decimal SlotWeight(const Zarnok::WeaponModuleSlotPoolDef* row)
{
	return Decimal::FromFloat(row->Weight);
}

Decimal BuffWeight(const Zarnok::EquipmentBuffsPoolDef* row)
{
	return Decimal::FromInt32(row->Weight);
}

// Null means the weapon has no slot list at all, which differs from a list of size 0; callers here
// treat both as zero slots.
std::optional<std::size_t> SlotCountOf(const RangeWeaponState& weapon)
{
	return weapon.EquippedModules ? std::optional<std::size_t>(weapon.EquippedModules->size()) : std::nullopt;
}

/// The slot of `slotIndex`; throws IndexOutOfRangeError outside the weapon's slots.
std::optional<std::string>& ModuleSlot(RangeWeaponState& weapon, int32_t slotIndex)
{
	// The sign is tested before the cast: -1 as an unsigned size would become a huge number.
	if (slotIndex < 0 || !weapon.EquippedModules ||
	    static_cast<std::size_t>(slotIndex) >= weapon.EquippedModules->size())
	{
		throw platform::runtime::IndexOutOfRangeError();
	}
	return (*weapon.EquippedModules)[static_cast<std::size_t>(slotIndex)];
}

/// The rolled kind of slot `slotIndex`, NONE when the weapon has no kind for it.
WeaponModuleType SlotKind(const RangeWeaponState& weapon, std::size_t slotIndex)
{
	// SlotTypes and EquippedModules are parallel lists joined by index, but SlotTypes may be
	// absent or shorter, so its own length is checked here.
	return weapon.SlotTypes && slotIndex < weapon.SlotTypes->size() ? (*weapon.SlotTypes)[slotIndex]
	                                                                : WeaponModuleType::NONE;
}

} // namespace

// An unknown weapon or a slot out of range throws, before the module is looked at. An unknown
// module, a kind that does not fit, or a module that already sits in a weapon ends the command
// silently, with no change and no event.
void EquipmentModule::EquipRangeWeaponModule(const std::optional<std::string>& moduleAllocatedId,
                                             const std::optional<std::string>& weaponAllocatedId, int32_t slotIndex)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	RangeWeaponState& weapon = RequireOwnedRangeWeapon(weaponAllocatedId);
	std::optional<std::string>& slot = ModuleSlot(weapon, slotIndex);
	const WeaponModuleState* module = GetWeaponModule_UNSAFE(moduleAllocatedId);
	if (module == nullptr)
	{
		return;
	}
	const Zarnok::WeaponModuleDef& def = RequireModuleDef(module->DefId);
	std::optional<std::string> holder;
	// ModuleEquipped searches all owned range weapons, this one included, so a module must be
	// taken out before it can be equipped again. The holder is needed only as an output argument.
	if (!KindFits(def.Type, SlotKind(weapon, static_cast<std::size_t>(slotIndex))) ||
	    ModuleEquipped(moduleAllocatedId, holder))
	{
		return;
	}
	slot = moduleAllocatedId;
	// Dereferencing the module id is valid here because GetWeaponModule_UNSAFE gives null for a
	// null id, and that case has returned above.
	OnWeaponModuleInsert.Schedule(*moduleAllocatedId, *weaponAllocatedId);
}

void EquipmentModule::UnequipRangeWeaponModule(const std::optional<std::string>& moduleAllocatedId,
                                               const std::optional<std::string>& weaponAllocatedId, int32_t slotIndex)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	RangeWeaponState& weapon = RequireOwnedRangeWeapon(weaponAllocatedId);
	std::optional<std::string>& slot = ModuleSlot(weapon, slotIndex);
	// The null test is needed because an empty slot is null too: the two would compare equal, and
	// the dereference below would act on an empty optional. A slot holding a different module is
	// left alone.
	if (!moduleAllocatedId || slot != moduleAllocatedId)
	{
		return;
	}
	slot.reset();
	OnWeaponModuleTakeOut.Schedule(*moduleAllocatedId, *weaponAllocatedId);
}

// Finds the holding weapon and slot by itself, so the caller needs only the module id. An unknown
// or unequipped module changes nothing and schedules nothing.
void EquipmentModule::TakeOutModuleFromWeapon(const std::optional<std::string>& moduleAllocatedId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	std::optional<std::string> weaponId;
	int32_t slotIndex = -1;
	if (GetWeaponModule_UNSAFE(moduleAllocatedId) == nullptr ||
	    !RangeWeaponModuleIsEquipped(moduleAllocatedId, weaponId, slotIndex))
	{
		return;
	}
	ModuleSlot(*FindOwnedRangeWeapon(weaponId), slotIndex).reset();
	OnWeaponModuleTakeOut.Schedule(*moduleAllocatedId, *weaponId);
}

// Moves a module into the first slot of its own kind, wherever it was before. Unlike
// EquipRangeWeaponModule, it accepts a module that is already equipped, and an unknown weapon
// returns silently instead of throwing.
void EquipmentModule::InsertModuleInWeapon(const std::optional<std::string>& moduleAllocatedId,
                                           const std::optional<std::string>& weaponAllocatedId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (!CanEquipModule(moduleAllocatedId, weaponAllocatedId))
	{
		return;
	}
	// The old slot is cleared first so that the module never sits in two slots, and the take-out
	// is scheduled ahead of the insert. If slots 0 and 1 share its kind and the module was in slot
	// 1, it ends in slot 0.
	TakeOutModuleFromWeapon(moduleAllocatedId);
	RangeWeaponState& weapon = *FindOwnedRangeWeapon(weaponAllocatedId);
	const WeaponModuleType type = RequireModuleDef(GetWeaponModule_UNSAFE(moduleAllocatedId)->DefId).Type;
	// The loop is bounded by the slot list, not by SlotTypes, so the write to EquippedModules
	// stays in range even if there are more kinds than slots.
	const std::size_t slots = SlotCountOf(weapon).value_or(0);
	for (std::size_t slotIndex = 0; slotIndex < slots; ++slotIndex)
	{
		if (SlotKind(weapon, slotIndex) == type)
		{
			(*weapon.EquippedModules)[slotIndex] = moduleAllocatedId;
			OnWeaponModuleInsert.Schedule(*moduleAllocatedId, *weaponAllocatedId);
			return;
		}
	}
}

// Returns a pointer into the owned list, or null for a null or unknown id. Do not keep it across a
// change to that list, such as the erase in RemoveWeaponModule.
const WeaponModuleState* EquipmentModule::GetWeaponModule_UNSAFE(const std::optional<std::string>& allocatedId) const
{
	if (!allocatedId)
	{
		return nullptr;
	}
	const std::vector<std::optional<WeaponModuleState>>& modules = OwnedWeaponModules_UNSAFE();
	const auto found = std::find_if(modules.begin(), modules.end(), HasModuleId(*allocatedId));
	// The first dereference is for the iterator, the second for the optional; the second is valid
	// because HasModuleId rejects null entries.
	return found != modules.end() ? &**found : nullptr;
}

bool EquipmentModule::ModuleEquipped(const std::optional<std::string>& moduleId,
                                     std::optional<std::string>& weaponId) const
{
	int32_t slotIndex = -1;
	return RangeWeaponModuleIsEquipped(moduleId, weaponId, slotIndex);
}

// Scans the owned range weapons and stops at the first slot that holds the module. Both outputs
// are reset first, so a false result leaves a null weapon id and slot index -1, not values from an
// earlier call.
bool EquipmentModule::RangeWeaponModuleIsEquipped(const std::optional<std::string>& moduleId,
                                                  std::optional<std::string>& weaponId, int32_t& slotIndex) const
{
	weaponId.reset();
	slotIndex = -1;
	// Without this return, a null id would match the first empty slot and be reported as equipped.
	if (!moduleId)
	{
		return false;
	}
	for (const RangeWeaponState* weapon : GetEquipmentList_UNSAFE<RangeWeaponState>(SlotType::RangeWeapon))
	{
		if (!weapon->EquippedModules)
		{
			continue;
		}
		const auto found = std::find(weapon->EquippedModules->begin(), weapon->EquippedModules->end(), moduleId);
		if (found != weapon->EquippedModules->end())
		{
			weaponId = weapon->AllocatedId;
			slotIndex = static_cast<int32_t>(found - weapon->EquippedModules->begin());
			return true;
		}
	}
	return false;
}

// An unknown weapon, a bad index and an empty slot all give false instead of throwing. A slot
// holding an empty string also gives false, yet the output then holds that string, so go by the
// result and not by the output.
bool EquipmentModule::TryGetRangeWeaponEquippedModule(const std::optional<std::string>& weaponAllocatedId,
                                                      int32_t slotIndex,
                                                      std::optional<std::string>& moduleAllocatedId) const
{
	moduleAllocatedId.reset();
	const RangeWeaponState* weapon = FindOwnedRangeWeapon(weaponAllocatedId);
	// A weapon without a slot list counts as having 0 slots, so every index is refused and the
	// dereference below is reached only with a list present.
	if (weapon == nullptr || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= SlotCountOf(*weapon).value_or(0))
	{
		return false;
	}
	moduleAllocatedId = (*weapon->EquippedModules)[static_cast<std::size_t>(slotIndex)];
	return moduleAllocatedId && !moduleAllocatedId->empty();
}

// Compares the module's kind with the weapon's slot kinds only; whether a slot is occupied and
// whether the compatibility tags match are not considered.
bool EquipmentModule::CanEquipModule(const std::optional<std::string>& moduleAllocatedId,
                                     const std::optional<std::string>& weaponAllocatedId) const
{
	const RangeWeaponState* weapon = FindOwnedRangeWeapon(weaponAllocatedId);
	const WeaponModuleState* module = GetWeaponModule_UNSAFE(moduleAllocatedId);
	if (weapon == nullptr || module == nullptr)
	{
		return false;
	}
	const WeaponModuleType type = RequireModuleDef(module->DefId).Type;
	return type == WeaponModuleType::ANY ||
	       (weapon->SlotTypes &&
	        std::find(weapon->SlotTypes->begin(), weapon->SlotTypes->end(), type) != weapon->SlotTypes->end());
}

// The ids are copied into a finished list before returning, so the caller may change the modules
// while walking it. ANY acts as "no filter", and in that case no definition is looked up.
std::vector<std::string> EquipmentModule::GetModulesAllocatedIdsLazy(WeaponModuleType type) const
{
	std::vector<std::string> ids;
	for (const WeaponModuleState* module : OwnedModulesStates_UNSAFE())
	{
		if (module->AllocatedId && (type == WeaponModuleType::ANY || RequireModuleDef(module->DefId).Type == type))
		{
			ids.push_back(*module->AllocatedId);
		}
	}
	return ids;
}

// Filters by kind and also by tags. The tags need the definition of each owned module, so a single
// module with an unknown definition makes the call throw, even for ANY.
std::vector<std::string>
EquipmentModule::GetFittingModulesAllocatedIdsLazy(const std::optional<std::string>& weaponAllocatedId,
                                                   WeaponModuleType type) const
{
	const RangeWeaponState* weapon = FindOwnedRangeWeapon(weaponAllocatedId);
	if (weapon == nullptr)
	{
		ThrowMissingKey(weaponAllocatedId);
	}
	const Zarnok::RangeWeaponDef& weaponDef = RequireRangeWeaponDef(weapon->DefId);
	std::vector<std::string> ids;
	for (const WeaponModuleState* module : OwnedModulesStates_UNSAFE())
	{
		const Zarnok::WeaponModuleDef& moduleDef = RequireModuleDef(module->DefId);
		if (module->AllocatedId && (type == WeaponModuleType::ANY || moduleDef.Type == type) &&
		    FitsByTags(moduleDef, weaponDef))
		{
			ids.push_back(*module->AllocatedId);
		}
	}
	return ids;
}

// Walks the weapon definitions, not the owned weapons, so the result holds definition ids and may
// name weapons the player does not have.
std::vector<std::string> EquipmentModule::GetFittingWeaponIds(const std::optional<std::string>& moduleAllocatedId) const
{
	std::vector<std::string> ids;
	const WeaponModuleState* module = GetWeaponModule_UNSAFE(moduleAllocatedId);
	if (module == nullptr)
	{
		return ids;
	}
	const Zarnok::WeaponModuleDef& moduleDef = RequireModuleDef(module->DefId);
	for (const Zarnok::RangeWeaponDef& weaponDef : defs.RangeWeaponDefs)
	{
		if (FitsByTags(moduleDef, weaponDef))
		{
			ids.push_back(weaponDef.Id);
		}
	}
	return ids;
}

RangeWeaponState* EquipmentModule::FindOwnedRangeWeapon(const std::optional<std::string>& weaponAllocatedId)
{
	// as_const selects the const overload; without it this function would call itself forever. The
	// const_cast then gives back the write access that the non-const caller already had.
	return const_cast<RangeWeaponState*>(std::as_const(*this).FindOwnedRangeWeapon(weaponAllocatedId));
}

const RangeWeaponState* EquipmentModule::FindOwnedRangeWeapon(const std::optional<std::string>& weaponAllocatedId) const
{
	return GetEquipment_UNSAFE<RangeWeaponState>(weaponAllocatedId, SlotType::RangeWeapon);
}

RangeWeaponState& EquipmentModule::RequireOwnedRangeWeapon(const std::optional<std::string>& weaponAllocatedId)
{
	RangeWeaponState* weapon = FindOwnedRangeWeapon(weaponAllocatedId);
	if (weapon == nullptr)
	{
		ThrowMissingKey(weaponAllocatedId);
	}
	return *weapon;
}

const Zarnok::WeaponModuleDef& EquipmentModule::RequireModuleDef(const std::optional<std::string>& defId) const
{
	return RequireRow(defs.WeaponModuleDefDict, defId);
}

const Zarnok::RangeWeaponDef& EquipmentModule::RequireRangeWeaponDef(const std::optional<std::string>& defId) const
{
	return RequireRow(defs.RangeWeaponDefDict, defId);
}

// ANY on either side fits. A slot of kind NONE, which SlotKind also returns for a missing kind,
// therefore takes only modules of type ANY or NONE.
bool EquipmentModule::KindFits(WeaponModuleType moduleType, WeaponModuleType slotKind)
{
	return moduleType == WeaponModuleType::ANY || slotKind == WeaponModuleType::ANY || moduleType == slotKind;
}

// Tests in advance the conditions under which RollSlotTypes and RollBuffs would throw, drawing no
// random number and changing no state, so a bad definition can be refused before anything is
// created.
void EquipmentModule::CheckCreatable(Zarnok::ItemType type, const std::optional<std::string>& defId) const
{
	switch (type)
	{
		case Zarnok::ItemType::RangeWeapon:
		{
			const Zarnok::RangeWeaponDef& def = RequireRangeWeaponDef(defId);
			if (def.ModulesSlotsCount < 0)
			{
				throw platform::runtime::ArgumentOutOfRangeError("RangeWeaponDef " + def.Id +
				                                                 " has a negative ModulesSlotsCount");
			}
			// Counts the rows with a weight above zero. RollSlotTypes uses up one row per slot, so
			// there must be at least as many as slots: weights 0, 2 and 5 give 2, enough for two
			// slots but not for three.
			int32_t pickable = 0;
			for (const Zarnok::WeaponModuleSlotPoolDef* row : SlotPoolRows(defs, def.ModuleSlotsPoolTag))
			{
				const Decimal weight = SlotWeight(row);
				if (weight < Decimal())
				{
					throw platform::runtime::ArgumentOutOfRangeError("WeaponModuleSlotPool " + row->Tag +
					                                                 " has a negative weight");
				}
				pickable += Decimal() < weight ? 1 : 0;
			}
			if (pickable < def.ModulesSlotsCount)
			{
				throw platform::runtime::RuntimeError("Range weapon " + def.Id + " needs " +
				                                      std::to_string(def.ModulesSlotsCount) +
				                                      " module slots but its slot pool '" + def.ModuleSlotsPoolTag +
				                                      "' can give only " + std::to_string(pickable));
			}
			CheckBuffRollPossible(def.GeneratedBuffsPoolListId);
			break;
		}
		case Zarnok::ItemType::WeaponModule:
			CheckBuffRollPossible(RequireModuleDef(defId).BuffsPoolListId);
			break;
		case Zarnok::ItemType::MeleeWeapon:
			// The row itself is not used; the call is there to throw when the definition is
			// unknown. These types have no rolls to check.
			RequireRow(defs.MeleeWeaponDefDict, defId);
			break;
		case Zarnok::ItemType::BodyArmor:
			RequireRow(defs.BodyArmorDefDict, defId);
			break;
		case Zarnok::ItemType::Backpack:
			RequireRow(defs.BackpackDefDict, defId);
			break;
		default:
			throw platform::runtime::InvalidCastError("Can't convert 'ItemType." +
			                                          platform::runtime::EnumToString(type) + "' to 'SlotType'!");
	}
}

// Follows the same lists and pools as RollBuffs. An empty id means no buffs are rolled, so there
// is nothing to check.
void EquipmentModule::CheckBuffRollPossible(const std::string& poolListId) const
{
	if (poolListId.empty())
	{
		return;
	}
	const std::vector<const Zarnok::EquipmentBuffsPoolListDef*> lists = PoolListRows(defs, poolListId);
	D::Assert(!lists.empty(), "There are no EquipmentBuffsPoolListDefs with id " + poolListId);
	for (const Zarnok::EquipmentBuffsPoolListDef* list : lists)
	{
		const std::vector<const Zarnok::EquipmentBuffsPoolDef*> pool = PoolRows(defs, list->BuffsPoolId);
		const bool negative = std::any_of(pool.begin(), pool.end(), [](const auto* row) { return row->Weight < 0; });
		const bool positive = std::any_of(pool.begin(), pool.end(), [](const auto* row) { return row->Weight > 0; });
		// Weights 0 and 3 pass, 0 and 0 fail, -1 and 4 fail. A pool with no rows passes, because
		// RollBuffs logs and skips it.
		if (negative || (!pool.empty() && !positive))
		{
			throw platform::runtime::RuntimeError("EquipmentBuffsPool " + list->BuffsPoolId +
			                                      " needs positive weights and no negative ones");
		}
	}
}

// Draws one pool row per slot without putting it back, so a kind can appear twice only if the pool
// has two rows of that kind.
std::vector<WeaponModuleType> EquipmentModule::RollSlotTypes(const Zarnok::RangeWeaponDef& def)
{
	std::vector<const Zarnok::WeaponModuleSlotPoolDef*> candidates = SlotPoolRows(defs, def.ModuleSlotsPoolTag);
	std::vector<WeaponModuleType> kinds;
	for (int32_t slot = 0; slot < def.ModulesSlotsCount; ++slot)
	{
		const auto* picked =
			random->ChooseByRandom(std::span<const Zarnok::WeaponModuleSlotPoolDef* const>(candidates), &SlotWeight);
		if (picked == nullptr)
		{
			throw platform::runtime::RuntimeError("No module slot could be rolled for range weapon " + def.Id);
		}
		// The kind must be read before the erase, since picked points into the candidates' own
		// storage. For the same reason, subtracting data() gives the index to remove: a pick at
		// data() + 2 erases element 2.
		kinds.push_back((*picked)->Type);
		candidates.erase(candidates.begin() + (picked - candidates.data()));
	}
	// Sorting by enum value makes the slot order independent of the draw order: drawing kinds 3,
	// 1, 2 or 2, 3, 1 gives slots 1, 2, 3 either way.
	std::stable_sort(kinds.begin(), kinds.end());
	return kinds;
}

// Rolls one buff for each list row, in table order, from the pool that row names. Three rows of
// which one names an empty pool give two buffs.
std::optional<std::vector<std::optional<std::string>>> EquipmentModule::RollBuffs(const std::string& poolListId)
{
	if (poolListId.empty())
	{
		return std::nullopt;
	}
	const std::vector<const Zarnok::EquipmentBuffsPoolListDef*> lists = PoolListRows(defs, poolListId);
	D::Assert(!lists.empty(), "There are no EquipmentBuffsPoolListDefs with id " + poolListId);
	std::vector<std::optional<std::string>> buffs;
	for (const Zarnok::EquipmentBuffsPoolListDef* list : lists)
	{
		const std::vector<const Zarnok::EquipmentBuffsPoolDef*> pool = PoolRows(defs, list->BuffsPoolId);
		if (pool.empty())
		{
			platform::core::Log::Error("There are no BuffsPoolDefs with id <b>" + poolListId +
			                           "</b>. Add some in EquipmentBuffsPool defs table");
			continue;
		}
		const auto* picked =
			random->ChooseByRandom(std::span<const Zarnok::EquipmentBuffsPoolDef* const>(pool), &BuffWeight);
		if (picked == nullptr)
		{
			throw platform::runtime::RuntimeError("No passive buff could be rolled from pool " + list->BuffsPoolId);
		}
		buffs.push_back((*picked)->PassiveBuffId);
	}
	// No buffs is always returned as null, never as an empty list, so callers have a single form
	// to handle.
	return buffs.empty() ? std::nullopt : std::optional<std::vector<std::optional<std::string>>>(std::move(buffs));
}

// The definition is looked up first, so an unknown id throws before an allocated id is taken. The
// module is only built and returned; storing it is up to the caller.
WeaponModuleState EquipmentModule::CreateWeaponModule(const std::string& defId)
{
	const Zarnok::WeaponModuleDef& def = RequireModuleDef(defId);
	WeaponModuleState module;
	module.AllocatedId = itemsRouting->GetAllocatedId();
	module.DefId = defId;
	module.PassiveBuffs = RollBuffs(def.BuffsPoolListId);
	return module;
}

// Does not stop at the first match, unlike RangeWeaponModuleIsEquipped, so no slot of a visited
// weapon keeps the id. One take-out is scheduled for each slot cleared.
void EquipmentModule::TakeOutEverywhere(const std::string& moduleAllocatedId)
{
	for (EquipmentStateUnion& element : List(SlotType::RangeWeapon))
	{
		auto* weapon = element.As<RangeWeaponState>();
		// A weapon without an allocated id is passed over, since the take-out event has to name
		// the weapon.
		if (weapon == nullptr || !weapon->EquippedModules || !weapon->AllocatedId)
		{
			continue;
		}
		for (std::optional<std::string>& slot : *weapon->EquippedModules)
		{
			if (slot == moduleAllocatedId)
			{
				slot.reset();
				OnWeaponModuleTakeOut.Schedule(moduleAllocatedId, *weapon->AllocatedId);
			}
		}
	}
}

// Clears slots whose module is not owned or already sits in an owned weapon. The weapon must not
// yet be in the owned list: ModuleEquipped would find its own slots there and every one would be
// emptied. No events are scheduled.
void EquipmentModule::DropModulesTakenElsewhere(RangeWeaponState& weapon) const
{
	if (!weapon.EquippedModules)
	{
		return;
	}
	for (std::optional<std::string>& slot : *weapon.EquippedModules)
	{
		std::optional<std::string> holder;
		if (slot && (GetWeaponModule_UNSAFE(slot) == nullptr || ModuleEquipped(slot, holder)))
		{
			slot.reset();
		}
	}
}

// The definition id must match as well as the allocated id; otherwise nothing changes and the
// result is false. Take-out events are scheduled before the removal event.
bool EquipmentModule::RemoveWeaponModule(const std::string& allocatedId, const std::optional<std::string>& defId)
{
	std::vector<std::optional<WeaponModuleState>>& modules = Modules();
	const auto found = std::find_if(modules.begin(), modules.end(), HasModuleId(allocatedId));
	if (found == modules.end() || (*found)->DefId != defId)
	{
		return false;
	}
	// Both arguments are read again after this erase, so the caller must not pass references to
	// the strings inside the erased entry.
	modules.erase(found);
	TakeOutEverywhere(allocatedId);
	OnWeaponModuleRemoved.Schedule(allocatedId, defId.value_or(""));
	return true;
}

} // namespace TavrikLib::SharedLogic::Modules
