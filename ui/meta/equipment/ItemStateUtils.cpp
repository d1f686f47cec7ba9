/*
 * Builds ItemState snapshots for owned equipment, owned weapon modules and recipes. Each builder
 * fetches its services from the container, reads the owned state and the definition, and copies
 * the answers into a fresh value. Nothing is kept between calls, so a result describes the moment
 * of the call and has to be requested again after a change. GetEquipmentOrModuleState serves
 * callers that do not know the kind of an id and forwards to the matching builder. Fields a
 * builder does not set keep their defaults.
 */
#include "ui/meta/equipment/ItemStateUtils.h"

#include "libs/utils/D.h"
#include "platform/core/Log.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CraftModule.h"
#include "shared_logic/modules/DisassemblingModule.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Zarnok::UI
{

namespace
{

namespace Modules = TavrikLib::SharedLogic::Modules;

// Holds shared ownership, so the services and the pointers read from them outlast the building of
// one state.
struct Services
{
	std::shared_ptr<Modules::EquipmentModule> equipment;
	std::shared_ptr<Modules::DisassemblingModule> disassembling;
	std::shared_ptr<Zarnok::Definitions> defs;
};

Services Resolve()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	Services services{container.Resolve<Modules::EquipmentModule>(), container.Resolve<Modules::DisassemblingModule>(),
	                  container.Resolve<Zarnok::Definitions>()};
	D::Assert(services.equipment != nullptr && services.disassembling != nullptr && services.defs != nullptr,
	          "item states need the equipment and disassembling modules and the definitions");
	return services;
}

} // namespace

// The id must belong to an owned item whose definition is of an equipment type. These
// preconditions are asserted, not answered with an empty state.
ItemState ItemStateUtils::GetEquipmentState(const std::string& allocatedId)
{
	const Services services = Resolve();
	const Modules::EquipmentState* owned = services.equipment->GetEquipment_UNSAFE(allocatedId);
	D::Assert(owned != nullptr && owned->DefId.has_value());
	const Zarnok::ItemDef& def = *services.defs->ItemDefDict.At(*owned->DefId);
	D::Assert(Modules::EquipmentExtensions::IsEquipment(def.ItemType));
	// The slot follows from the item type, so both equip queries below ask about the item's own
	// slot.
	const Modules::SlotType slot = Modules::EquipmentExtensions::ToSlotType(def.ItemType);

	ItemState state;
	state.DefId = def.Id;
	state.AllocatedId = allocatedId;
	state.ItemType = def.ItemType;
	state.IsEquipable = services.equipment->CanEquipItemInSlot(allocatedId, slot);
	state.IsEquiped = services.equipment->EquipmentIsEquipped(allocatedId, slot);
	// An equipped item is never breakable, so IsEquiped has to be set before this line. Whether it
	// can be disassembled depends on the definition, not on the single item.
	state.IsBreakable = !state.IsEquiped && services.disassembling->ItemIsDisassembleable(def.Id);
	state.IsNew = services.equipment->IsNew(allocatedId);
	// Durability is a fixed 100 of 100 here; it is not read from the owned state.
	state.Durability = 100;
	state.MaxDurability = 100;
	state.SellPrice = {Zarnok::CurrencyType::Soft, def.SellPrice};
	return state;
}

// The weapon passed in is the one the module is viewed from, which need not be the one holding it.
// For a module fitted to weapon A and viewed from B, WeaponAllocatedId names A, while IsEquipable
// and IsCompatible answer for B.
ItemState ItemStateUtils::GetModuleState(const std::string& allocatedId, const std::string& weaponAllocatedId)
{
	const Services services = Resolve();
	const Modules::WeaponModuleState* owned = services.equipment->GetWeaponModule_UNSAFE(allocatedId);
	D::Assert(owned != nullptr && owned->DefId.has_value());
	const Zarnok::ItemDef& def = *services.defs->ItemDefDict.At(*owned->DefId);
	// The same id is looked up in two tables: the item definition gives the general data, the
	// module definition the module type.
	const Zarnok::WeaponModuleDef& moduleDef = *services.defs->WeaponModuleDefDict.At(*owned->DefId);

	ItemState state;
	state.DefId = def.Id;
	state.AllocatedId = allocatedId;
	state.ItemType = def.ItemType;
	state.WeaponModuleType = moduleDef.Type;
	std::optional<std::string> holder;
	int32_t slotIndex = -1;
	state.IsEquiped = services.equipment->RangeWeaponModuleIsEquipped(allocatedId, holder, slotIndex);
	if (state.IsEquiped && holder.has_value())
	{
		const Modules::EquipmentState* weapon =
			services.equipment->GetEquipment_UNSAFE(holder, Modules::SlotType::RangeWeapon);
		// When the holder cannot be resolved, the module still counts as equipped, but both weapon
		// fields keep their defaults.
		if (weapon == nullptr || !weapon->DefId.has_value())
		{
			platform::core::Log::Error("module " + allocatedId +
			                           " is equipped but weapon state can't be found for weapon " + *holder);
		}
		else
		{
			state.WeaponDefId = *weapon->DefId;
			state.WeaponAllocatedId = *holder;
		}
	}
	state.IsEquipable = services.equipment->CanEquipModule(allocatedId, weaponAllocatedId);
	state.IsBreakable = !state.IsEquiped && services.disassembling->ItemIsDisassembleable(def.Id);
	// With an empty id, or one that finds no range weapon, IsCompatible keeps its default.
	if (!weaponAllocatedId.empty() &&
	    services.equipment->GetEquipment_UNSAFE(weaponAllocatedId, Modules::SlotType::RangeWeapon) != nullptr)
	{
		// The fitting ids are requested for this module's own type, and the module is compatible
		// when its allocated id is among them.
		const std::vector<std::string> fitting =
			services.equipment->GetFittingModulesAllocatedIdsLazy(weaponAllocatedId, moduleDef.Type);
		state.IsCompatible = std::find(fitting.begin(), fitting.end(), allocatedId) != fitting.end();
	}
	state.IsNew = services.equipment->IsNew(allocatedId);
	state.SellPrice = {Zarnok::CurrencyType::Soft, def.SellPrice};
	return state;
}

// A recipe has no owned instance, so the definition id doubles as the allocated id and the state
// can be looked up like the others.
ItemState ItemStateUtils::GetRecipeState(const std::string& id)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto craft = container.Resolve<Modules::CraftModule>();
	const auto defs = container.Resolve<Zarnok::Definitions>();
	D::Assert(craft != nullptr && defs != nullptr, "recipe states need the craft module and the definitions");
	ItemState state;
	state.DefId = id;
	state.AllocatedId = id;
	state.ItemType = defs->ItemDefDict.At(id)->ItemType;
	state.IsCraftable = craft->CanCraftItem(id);
	return state;
}

ItemState ItemStateUtils::GetEquipmentOrModuleState(const std::string& allocatedId,
                                                    const std::string& weaponAllocatedId)
{
	const Services services = Resolve();
	const std::optional<std::string> defId = services.equipment->GetDefId(allocatedId);
	// Unlike the two builders, which assert, an id without a definition yields a default state
	// here.
	if (!defId.has_value())
	{
		return {};
	}
	// Whatever is not equipment is taken to be a weapon module. The weapon id matters only on that
	// path and is ignored for equipment.
	if (Modules::EquipmentExtensions::IsEquipment(services.defs->ItemDefDict.At(*defId)->ItemType))
	{
		return GetEquipmentState(allocatedId);
	}
	return GetModuleState(allocatedId, weaponAllocatedId);
}

} // namespace Zarnok::UI
