/*
 * Renders the details of one item, either an owned one found by its allocated id or a recipe
 * result found by its definition id. Both paths draw the header, choose the stat rows by item
 * type, and then show slot widgets or hide their group. Stat rows come from a pool made on first
 * use, and the rows of the previous item go back to it before new ones are taken. Showing an item
 * leaves the selected slot index alone; taps, enabling, disabling and direct calls to the setter
 * change it.
 */
#include "ui/meta/equipment/EquipmentItemInfoBox.h"

#include "libs/utils/D.h"
#include "libs/utils/StringCache.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Enum.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/CopyFonts.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/framework/toolkit/ChildComponentPool.h"
#include "ui/meta/equipment/EquipmentModuleWidget.h"
#include "ui/meta/equipment/EquipmentStatRow.h"

#include <algorithm>

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;

void EquipmentItemInfoBox::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<EquipmentItemInfoBox>("EquipmentItemInfoBox",
		                                                                       "Zarnok.UI.EquipmentItemInfoBox")
			.Field("iconImage", &EquipmentItemInfoBox::iconImage)
			.Field("nameText", &EquipmentItemInfoBox::nameText)
			.Field("statsParent", &EquipmentItemInfoBox::statsParent)
			.Field("statRowTemplate", &EquipmentItemInfoBox::statRowTemplate)
			.Field("modulesGroupTransform", &EquipmentItemInfoBox::modulesGroupTransform)
			.Field("modulesWidgetsInstances", &EquipmentItemInfoBox::modulesWidgetsInstances);
		return true;
	}();
	(void)registered;
}

// Defined here because the header only forward-declares the pool and row types, which the
// unique_ptr needs complete for deletion.
EquipmentItemInfoBox::EquipmentItemInfoBox() = default;
EquipmentItemInfoBox::~EquipmentItemInfoBox() = default;

void EquipmentItemInfoBox::OnEnable()
{
	slotTapHandlers.clear();
	for (std::size_t index = 0; index < modulesWidgetsInstances.size(); ++index)
	{
		EquipmentModuleWidget* widget = modulesWidgetsInstances[index].Get();
		// A missing widget gets an empty handler instead of being skipped, so that handler i
		// belongs to widget i when OnDisable removes them.
		slotTapHandlers.push_back(widget == nullptr ? Event<>::Handler{}
		                                            : widget->onTapped.AddCallable(
														  [this, slot = static_cast<int32_t>(index)]
														  {
															  // The selection is stored before the tap is raised,
															  // so a listener of onModuleSlotTapped that reads
															  // SelectedModuleSlotIndex already sees the tapped
															  // slot.
															  SetSelectedModuleSlotIndex(slot);
															  onModuleSlotTapped.Raise(slot);
														  }));
	}
	SetSelectedModuleSlotIndex(0);
}

void EquipmentItemInfoBox::OnDisable()
{
	// Bounded by both sizes, since the widget list is a public field and may differ in length from
	// the handlers collected on enable.
	for (std::size_t index = 0; index < slotTapHandlers.size() && index < modulesWidgetsInstances.size(); ++index)
	{
		if (EquipmentModuleWidget* widget = modulesWidgetsInstances[index].Get();
		    widget != nullptr && slotTapHandlers[index])
		{
			widget->onTapped.Remove(slotTapHandlers[index]);
		}
	}
	slotTapHandlers.clear();
	// The value -1 stands for no slot; listeners are told, so they can drop what they show for the
	// old one.
	SetSelectedModuleSlotIndex(-1);
}

// Raises the event even if the index is unchanged: tapping slot 0 while it is selected notifies
// listeners again.
void EquipmentItemInfoBox::SetSelectedModuleSlotIndex(int32_t index)
{
	selectedModuleSlotIndex = index;
	onSelectedModuleSlotIndexChanged.Raise(index);
}

void EquipmentItemInfoBox::DisplayOwnedItem(const std::string& itemAllocatedId)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto equipment = container.Resolve<Modules::EquipmentModule>();
	const auto defs = container.Resolve<Zarnok::Definitions>();
	const auto loc = container.Resolve<TavrikLib::Localization::ILocalization>();
	D::Assert(equipment != nullptr && defs != nullptr && loc != nullptr,
	          "the info box needs the equipment module, the definitions and the localisation");
	const std::optional<std::string> defId = equipment->GetDefId(itemAllocatedId);
	D::Assert(defId.has_value(), "no owned item has the allocated id " + itemAllocatedId);
	const Zarnok::ItemDef& def = *defs->ItemDefDict.At(*defId);
	ShowHeader(def);

	if (!Modules::EquipmentExtensions::IsEquipment(def.ItemType))
	{
		HideModules();
		// A weapon module's rows are made from its owned state, unlike those of equipment below,
		// which come from the definition.
		if (const Modules::WeaponModuleState* module = equipment->GetWeaponModule_UNSAFE(itemAllocatedId))
		{
			DisplayStats(EquipmentStatRows::Of(*module, *equipment, *defs, *loc));
		}
		return;
	}
	// These rows depend on the definition alone, so two owned copies of one weapon show the same
	// stats; their differences appear in the module slots.
	switch (def.ItemType)
	{
	case Zarnok::ItemType::RangeWeapon: DisplayStats(EquipmentStatRows::Of(*defs->RangeWeaponDefDict.At(def.Id))); break;
	case Zarnok::ItemType::MeleeWeapon:
		DisplayStats(EquipmentStatRows::Of(*defs->MeleeWeaponDefDict.At(def.Id), *loc));
		break;
	case Zarnok::ItemType::BodyArmor: DisplayStats(EquipmentStatRows::Of(*defs->BodyArmorDefDict.At(def.Id))); break;
	// Any equipment type without a case above is looked up as a backpack, so a new type needs its
	// own case here.
	default: DisplayStats(EquipmentStatRows::Of(*defs->BackpackDefDict.At(def.Id))); break;
	}
	const Modules::SlotType slot = Modules::EquipmentExtensions::ToSlotType(def.ItemType);
	const Modules::EquipmentState* owned = equipment->GetEquipment_UNSAFE(itemAllocatedId, slot);
	D::Assert(owned != nullptr,
	          StringCache::ConcatFormatClean(
				  "У нас всегда должно быть хотя бы 1 айтем {0}. Если его нет, надо понять как мы его удалили.",
				  platform::runtime::EnumToString(slot)));
	// The cast gives null for every state that is not a range weapon. The null test comes first in
	// the condition, so other items are not looked up among the range weapon definitions.
	const auto* weapon = dynamic_cast<const Modules::RangeWeaponState*>(owned);
	if (weapon != nullptr && defs->RangeWeaponDefDict.At(def.Id)->ModulesSlotsCount != 0)
	{
		DisplayModulesSlots(*weapon);
	}
	else
	{
		HideModules();
	}
}

void EquipmentItemInfoBox::ShowHeader(const Zarnok::ItemDef& def)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	if (platform::ui::Image* icon = iconImage.Get())
	{
		const auto gui = container.Resolve<ZarnokGui>();
		const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
		// Without a sprite database the icon is cleared, so the picture of an earlier item does
		// not stay.
		icon->SetSprite(sprites != nullptr ? sprites->GetSprite(def.IconName) : nullptr);
	}
	if (platform::ui::Text* text = nameText.Get())
	{
		const auto loc = container.Resolve<TavrikLib::Localization::ILocalization>();
		text->SetText(loc != nullptr ? loc->Get(def.NameLocKey) : def.NameLocKey);
	}
}

void EquipmentItemInfoBox::DisplayItemRecipe(const std::string& itemDefId)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = container.Resolve<Zarnok::Definitions>();
	const auto loc = container.Resolve<TavrikLib::Localization::ILocalization>();
	D::Assert(defs != nullptr && loc != nullptr, "the info box needs the definitions and the localisation");
	const Zarnok::ItemDef& def = *defs->ItemDefDict.At(itemDefId);
	ShowHeader(def);
	switch (def.ItemType)
	{
	case Zarnok::ItemType::RangeWeapon:
	{
		const Zarnok::RangeWeaponDef& weapon = *defs->RangeWeaponDefDict.At(itemDefId);
		DisplayStats(EquipmentStatRows::Of(weapon));
		// A negative count would turn into a huge number when converted to size_t, so it is raised
		// to 0 first: -1 gives no slots and 2 gives two placeholders.
		DisplayModulesSlots(static_cast<std::size_t>(std::max(weapon.ModulesSlotsCount, 0)));
		// Returns instead of breaking, because the HideModules call after the switch would hide
		// the slots just shown.
		return;
	}
	case Zarnok::ItemType::MeleeWeapon: DisplayStats(EquipmentStatRows::Of(*defs->MeleeWeaponDefDict.At(itemDefId), *loc)); break;
	case Zarnok::ItemType::BodyArmor: DisplayStats(EquipmentStatRows::Of(*defs->BodyArmorDefDict.At(itemDefId))); break;
	case Zarnok::ItemType::Backpack: DisplayStats(EquipmentStatRows::Of(*defs->BackpackDefDict.At(itemDefId))); break;
	// Other results (supplies, modules) have no stat rows of their own: the rows of an earlier item must not stay.
	default: DisplayStats({}); break;
	}
	HideModules();
}

void EquipmentItemInfoBox::ShowSlotWidgets(std::size_t count)
{
	// Too many slots are logged and then cut to the widgets available: 5 slots with 3 widgets show
	// 3. The callers limit their loops with std::min for the same reason.
	if (count > modulesWidgetsInstances.size())
	{
		platform::core::Log::Error("EquipmentItemInfoBox: " + std::to_string(count) + " module slots but only " +
		                           std::to_string(modulesWidgetsInstances.size()) + " slot widgets");
	}
	for (std::size_t index = 0; index < modulesWidgetsInstances.size(); ++index)
	{
		if (EquipmentModuleWidget* widget = modulesWidgetsInstances[index].Get())
		{
			// Sets every widget both ways, so slots of an earlier weapon disappear: with count 2
			// and 4 widgets, 0 and 1 are on and 2 and 3 are off.
			widget->Object().SetActive(index < count);
		}
	}
	if (platform::core::SceneObject* group = modulesGroupTransform.Get())
	{
		group->SetActive(true);
	}
}

void EquipmentItemInfoBox::DisplayModulesSlots(std::size_t count)
{
	ShowSlotWidgets(count);
	for (std::size_t index = 0; index < std::min(count, modulesWidgetsInstances.size()); ++index)
	{
		if (EquipmentModuleWidget* widget = modulesWidgetsInstances[index].Get())
		{
			widget->DisplayPlaceholder();
		}
	}
}

// Creates the pool on demand and returns null while the template or the parent is unbound; a later
// call tries again.
OlvernLib::UI::ChildComponentPool<EquipmentStatRow>* EquipmentItemInfoBox::Rows()
{
	if (rowsPool == nullptr && statRowTemplate.Get() != nullptr && statsParent.Get() != nullptr)
	{
		rowsPool = std::make_unique<OlvernLib::UI::ChildComponentPool<EquipmentStatRow>>(
			*statRowTemplate.Get(), statsParent->GetTransform());
	}
	return rowsPool.get();
}

void EquipmentItemInfoBox::DisplayStats(const std::vector<StatsDisplayInfo>& rows)
{
	const auto loc =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::Localization::ILocalization>();
	OlvernLib::UI::ChildComponentPool<EquipmentStatRow>* pool = Rows();
	for (EquipmentStatRow* row : rowInstances)
	{
		// No null check is needed: rowInstances is filled only from the pool, and the pool is not
		// dropped once made.
		pool->ReturnObjectToPool(*row, {});
	}
	rowInstances.clear();
	shownRows.clear();
	for (std::size_t index = 0; index < rows.size(); ++index)
	{
		StatsDisplayInfo shown{loc != nullptr ? loc->Get(rows[index].name) : rows[index].name, rows[index].value};
		// Without a pool nothing is drawn, but the row is still recorded below, so ShownRows
		// reports the content either way.
		if (pool != nullptr)
		{
			EquipmentStatRow& row = pool->GetObject();
			CopyFonts(statRowTemplate->Object(), row.Object());
			row.Show(shown.name, shown.value);
			// A reused row may sit anywhere among its siblings, so its position is set to follow
			// the order of the input.
			row.GetTransform().SetSiblingIndex(static_cast<int>(index));
			rowInstances.push_back(&row);
		}
		// Moved last, since the row above still reads the name and value.
		shownRows.push_back(std::move(shown));
	}
}

void EquipmentItemInfoBox::DisplayModulesSlots(const Modules::RangeWeaponState& weapon)
{
	const auto equipment =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::EquipmentModule>();
	const std::vector<Zarnok::WeaponModuleType> kinds = weapon.SlotTypes.value_or(std::vector<Zarnok::WeaponModuleType>{});
	const auto fitted = weapon.EquippedModules.value_or(std::vector<std::optional<std::string>>{});
	// The rolled kinds decide how many slots appear, not the slot count of the definition. A
	// weapon without SlotTypes counts as having none.
	ShowSlotWidgets(kinds.size());
	for (std::size_t index = 0; index < std::min(kinds.size(), modulesWidgetsInstances.size()); ++index)
	{
		EquipmentModuleWidget* widget = modulesWidgetsInstances[index].Get();
		if (widget == nullptr)
		{
			continue;
		}
		// The fitted list may be shorter than the kinds: with 3 kinds and 1 fitted entry, slots 1
		// and 2 read as having no module.
		const std::optional<std::string> moduleId = index < fitted.size() ? fitted[index] : std::nullopt;
		const Modules::WeaponModuleState* module =
			moduleId.has_value() && !moduleId->empty() && equipment != nullptr
				? equipment->GetWeaponModule_UNSAFE(moduleId)
				: nullptr;
		// An id that finds no module, or a module without a definition id, is shown as an empty
		// slot of its kind. Past this test both dereferences below have a value.
		if (module == nullptr || !module->DefId.has_value())
		{
			widget->DisplayEmpty(kinds[index]);
		}
		else
		{
			widget->DisplayEquipped(*module->DefId, *moduleId);
		}
	}
}

void EquipmentItemInfoBox::HideModules()
{
	if (platform::core::SceneObject* group = modulesGroupTransform.Get())
	{
		// Switches off the group and leaves the widgets' own active flags as they were;
		// ShowSlotWidgets sets those again before it shows the group.
		group->SetActive(false);
	}
}

} // namespace Zarnok::UI
