/*
 * Lists the owned modules of one type and tracks which is picked. A type toggle leads through
 * OnToggleValueChanged to ApplyFilter, which rebuilds the rows; a row's toggle leads through
 * onToggleSetOn to OnWidgetSetOn and SetSeen. Once a list is built, widgetsInstances,
 * widgetHandlers and displayedItemsAllocatedIds run in parallel, one index meaning one row in all
 * three, and ReleaseWidgets empties them together. OnEnable must have resolved the services before
 * a list can be built.
 */
#include "ui/meta/equipment/EquipmentModulesItemsPanel.h"

#include "libs/utils/D.h"
#include "libs/utils/StringCache.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Enum.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/CopyFonts.h"
#include "ui/framework/toolkit/ChildComponentPool.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/equipment/EquipmentItemWidget.h"

#include <algorithm>

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;
using Zarnok::WeaponModuleType;

void EquipmentModulesItemsPanel::RegisterTypes()
{
	static const bool registered = []
	{
		using Panel = EquipmentModulesItemsPanel;
		using platform::core::DocumentTypes;
		DocumentTypes::RegisterRecord<ToggleConfig>("ToggleConfig", "Zarnok.UI.EquipmentModulesItemsPanel.ToggleConfig")
			.Field("toggle", &ToggleConfig::toggle)
			.Field("moduleType", &ToggleConfig::moduleType);
		DocumentTypes::RegisterComponent<Panel>("EquipmentModulesItemsPanel", "Zarnok.UI.EquipmentModulesItemsPanel")
			.Field("togglesConfigs", &Panel::togglesConfigs)
			.Field("hintObject", &Panel::hintObject)
			.Field("widgetsTogglesGroup", &Panel::widgetsTogglesGroup)
			.Field("widgetsContent", &Panel::widgetsContent)
			.Field("widgetTemplate", &Panel::widgetTemplate);
		return true;
	}();
	(void)registered;
	// Outside the guarded block because the row widget has a guard of its own.
	EquipmentItemWidget::RegisterTypes();
}

EquipmentModulesItemsPanel::EquipmentModulesItemsPanel() = default;
// Defined here, where ChildComponentPool is complete, since the header only forward-declares it.
EquipmentModulesItemsPanel::~EquipmentModulesItemsPanel() = default;

void EquipmentModulesItemsPanel::SetSelectedModuleAllocatedId(const std::string& allocatedId)
{
	// Stored before the event, so a listener reading SelectedModuleAllocatedId already gets the
	// new id.
	selectedModuleAllocatedId = allocatedId;
	onSelectedModuleIdChanged.Raise(selectedModuleAllocatedId);
}

void EquipmentModulesItemsPanel::OnEnable()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	equipment = container.Resolve<Modules::EquipmentModule>();
	flow = container.Resolve<FlowController>();
	// Listeners are attached ahead of the early returns below, so OnDisable has the same set to
	// remove whichever way this method ends.
	for (const ToggleConfig& config : togglesConfigs)
	{
		if (config.toggle.Get() != nullptr)
		{
			config.toggle->OnValueChanged().AddListener(
				platform::runtime::BindMethod<&EquipmentModulesItemsPanel::OnToggleValueChanged>(this));
		}
	}
	if (equipment == nullptr || flow == nullptr)
	{
		return;
	}
	const auto* weapon = equipment->GetEquipment_UNSAFE<Modules::RangeWeaponState>(flow->SelectedItem.AllocatedId,
	                                                                               Modules::SlotType::RangeWeapon);
	// A weapon without rolled slots has no first type to start from: nothing is listed.
	if (weapon == nullptr || !weapon->SlotTypes.has_value() || weapon->SlotTypes->empty())
	{
		ReleaseWidgets();
		if (hintObject.Get() != nullptr)
		{
			hintObject->SetActive(true);
		}
		SetSelectedModuleAllocatedId("");
		return;
	}
	const WeaponModuleType first = weapon->SlotTypes->front();
	// Called directly because TrySelectToggle does nothing when the toggle is already on, as it
	// can be when the panel is reopened. If the toggle was off, switching it on runs ApplyFilter a
	// second time through OnToggleValueChanged.
	ApplyFilter(first);
	TrySelectToggle(first);
}

void EquipmentModulesItemsPanel::OnDisable()
{
	for (const ToggleConfig& config : togglesConfigs)
	{
		if (config.toggle.Get() != nullptr)
		{
			config.toggle->OnValueChanged().RemoveListener(
				platform::runtime::BindMethod<&EquipmentModulesItemsPanel::OnToggleValueChanged>(this));
		}
	}
	// Clears the pick but keeps the rows; they go back to the pool at the next ReleaseWidgets.
	SetSelectedModuleAllocatedId("");
}

OlvernLib::UI::ChildComponentPool<EquipmentItemWidget>* EquipmentModulesItemsPanel::Pool()
{
	// Built on first need and then kept. While the template or the content is unset the result is
	// null, and the next call tries again.
	if (pool == nullptr && widgetTemplate.Get() != nullptr && widgetsContent.Get() != nullptr)
	{
		pool = std::make_unique<OlvernLib::UI::ChildComponentPool<EquipmentItemWidget>>(*widgetTemplate.Get(),
		                                                                                widgetsContent->GetTransform());
	}
	return pool.get();
}

void EquipmentModulesItemsPanel::ReleaseWidgets()
{
	// The pool needs no check: rows are only added by ApplyFilter, which has made the pool by
	// then.
	for (std::size_t index = 0; index < widgetsInstances.size(); ++index)
	{
		EquipmentItemWidget& widget = *widgetsInstances[index];
		// Each handler is removed from the very widget it was added to. Left in place, it would
		// run alongside the new one when the widget is reused, and a single pick would be handled
		// twice.
		widget.onToggleSetOn.Remove(widgetHandlers[index]);
		widget.Returned();
		pool->ReturnObjectToPool(widget, {});
	}
	widgetsInstances.clear();
	widgetHandlers.clear();
	displayedItemsAllocatedIds.clear();
}

void EquipmentModulesItemsPanel::ApplyFilter(WeaponModuleType type)
{
	// Calling Pool here also creates it, which is why the code below uses the member directly. On
	// this early return the old rows and pick remain and no event is raised.
	if (equipment == nullptr || flow == nullptr || Pool() == nullptr)
	{
		return;
	}
	// Must come before the new ids are stored, because it clears displayedItemsAllocatedIds.
	ReleaseWidgets();
	const std::string& weapon = flow->SelectedItem.AllocatedId;
	const std::vector<std::string> fitting = equipment->GetFittingModulesAllocatedIdsLazy(weapon, type);
	const auto fits = [&fitting](const std::string& allocatedId)
	{ return std::find(fitting.begin(), fitting.end(), allocatedId) != fitting.end(); };
	displayedItemsAllocatedIds = equipment->GetModulesAllocatedIdsLazy(type);
	if (hintObject.Get() != nullptr)
	{
		hintObject->SetActive(displayedItemsAllocatedIds.empty());
	}
	const auto firstFitting = std::find_if(displayedItemsAllocatedIds.begin(), displayedItemsAllocatedIds.end(), fits);
	// With m1, m2 and m3 owned and only m2 fitting, m2 is chosen; if none fits, m1; if none is
	// owned, the empty id.
	const std::string preselected = firstFitting != displayedItemsAllocatedIds.end() ? *firstFitting
	                                : !displayedItemsAllocatedIds.empty() ? displayedItemsAllocatedIds.front()
	                                                                      : std::string();

	platform::ui::ToggleGroup* group = widgetsTogglesGroup.Get();
	if (group != nullptr)
	{
		// The group has to accept having no row on while rows join it switched off. The rule is
		// restored below, after the preselected row is on.
		group->SetAllowSwitchOff(true);
	}
	for (const std::string& allocatedId : displayedItemsAllocatedIds)
	{
		EquipmentItemWidget& widget = pool->GetObject();
		CopyFonts(widgetTemplate->Object(), widget.Object());
		// Comes before joining the group, so the row enters it switched off and its reset disturbs
		// no other row.
		widget.Taken();
		if (widget.toggle.Get() != nullptr)
		{
			widget.toggle->SetGroup(group);
		}
		// The returned handler is kept because ReleaseWidgets needs it to unsubscribe. Picking
		// comes before marking as seen, so selection listeners run while the module may still
		// count as new.
		widgetHandlers.push_back(widget.onToggleSetOn.AddCallable(
			[this](EquipmentItemWidget& on)
			{
				OnWidgetSetOn(on);
				SetSeen(on);
			}));
		// Required by the ModuleEquipped call; only the returned flag is used here.
		std::optional<std::string> holder;
		widget.Display(equipment->GetDefId(allocatedId).value_or(""));
		widget.DisplayEquipmentState(equipment->ModuleEquipped(allocatedId, holder));
		widget.DisplayCompatabilityState(fits(allocatedId));
		widget.DisplayNewState(equipment->IsNew(allocatedId));
		// A reused widget may sit anywhere among the content's children. Moving each one to the
		// end in turn makes the screen order match the id order.
		widget.GetTransform().SetAsLastSibling();
		widgetsInstances.push_back(&widget);
	}
	if (group != nullptr)
	{
		group->SetAllTogglesOff(false);
	}
	// Set directly, so the pick is right even if the row has no toggle, and an empty list clears
	// the previous pick. When the toggle below does turn on, OnWidgetSetOn sets the same id again.
	SetSelectedModuleAllocatedId(preselected);
	const auto shown = std::find(displayedItemsAllocatedIds.begin(), displayedItemsAllocatedIds.end(), preselected);
	if (shown != displayedItemsAllocatedIds.end())
	{
		// The position of the id is also the position of its widget: an id found second gives
		// index 1 in both vectors.
		EquipmentItemWidget& widget =
			*widgetsInstances[static_cast<std::size_t>(shown - displayedItemsAllocatedIds.begin())];
		if (widget.toggle.Get() != nullptr)
		{
			// Runs the same handler as a tap, so a preselected module that is new is marked seen
			// at once.
			widget.toggle->SetIsOn(true);
		}
	}
	if (group != nullptr)
	{
		group->SetAllowSwitchOff(false);
	}
	// Raised last, so listeners find the rows, the pick and the group in their final state.
	onSelectedToggleChanged.Raise(type);
}

void EquipmentModulesItemsPanel::TrySelectToggle(WeaponModuleType type)
{
	const auto config = std::find_if(togglesConfigs.begin(), togglesConfigs.end(),
	                                 [type](const ToggleConfig& entry) { return entry.moduleType == type; });
	D::Assert(config != togglesConfigs.end() && config->toggle.Get() != nullptr,
	          StringCache::ConcatFormatClean("You forgot to set up ToggleConfig for WeaponModuleType.{0}!",
	                                         platform::runtime::EnumToString(type)));
	// Repeats the asserted conditions so that a missing toggle is also handled if execution
	// continues past the assertion.
	if (config == togglesConfigs.end() || config->toggle.Get() == nullptr || config->toggle->IsOn())
	{
		return;
	}
	// OnToggleValueChanged takes the first toggle it finds on. An earlier one left on would make
	// it list the wrong type, so all are cleared first, silently, to avoid extra rebuilds.
	for (const ToggleConfig& entry : togglesConfigs)
	{
		if (entry.toggle.Get() != nullptr)
		{
			entry.toggle->SetIsOnWithoutNotify(false);
		}
	}
	config->toggle->SetIsOn(true);
}

void EquipmentModulesItemsPanel::UpdateEquipmentStateDisplay()
{
	for (std::size_t index = 0; index < widgetsInstances.size(); ++index)
	{
		std::optional<std::string> holder;
		// Refreshes just this marker. Row order and compatibility stay as the last ApplyFilter
		// left them.
		widgetsInstances[index]->DisplayEquipmentState(
			equipment->ModuleEquipped(displayedItemsAllocatedIds[index], holder));
	}
}

void EquipmentModulesItemsPanel::OnToggleValueChanged(bool isOn)
{
	// Switching types can report one toggle going off and another going on; reacting only to the
	// latter rebuilds the list once.
	if (!isOn)
	{
		return;
	}
	// The callback carries just the flag and not its toggle, so the type is found by looking for
	// the toggle that is on.
	const auto on =
		std::find_if(togglesConfigs.begin(), togglesConfigs.end(),
	                 [](const ToggleConfig& entry) { return entry.toggle.Get() != nullptr && entry.toggle->IsOn(); });
	if (on != togglesConfigs.end())
	{
		ApplyFilter(on->moduleType);
	}
}

std::string EquipmentModulesItemsPanel::IdOf(const EquipmentItemWidget& widget) const
{
	// Matches by address, then uses the index to read the id. The id is returned as a copy, so
	// callers can keep it even if a listener rebuilds the list.
	const auto found = std::find(widgetsInstances.begin(), widgetsInstances.end(), &widget);
	return found != widgetsInstances.end()
	           ? displayedItemsAllocatedIds[static_cast<std::size_t>(found - widgetsInstances.begin())]
	           : std::string();
}

void EquipmentModulesItemsPanel::OnWidgetSetOn(EquipmentItemWidget& widget)
{
	const std::string allocatedId = IdOf(widget);
	if (!allocatedId.empty())
	{
		SetSelectedModuleAllocatedId(allocatedId);
	}
}

void EquipmentModulesItemsPanel::SetSeen(EquipmentItemWidget& widget)
{
	const std::string allocatedId = IdOf(widget);
	// The check keeps repeated picks of a module already seen from sending the command again.
	if (!allocatedId.empty() && equipment->IsNew(allocatedId))
	{
		SharedLogicCommand::EquipmentModule::SetItemSeen(allocatedId);
		// The row is not rebuilt after the command, so its marker has to be hidden here.
		widget.SetSeen();
	}
}

} // namespace Zarnok::UI
