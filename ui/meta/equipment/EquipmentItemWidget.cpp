/*
 * Draws one item row and turns its toggle into an event that names the row. Taken starts listening
 * to the toggle and Returned stops, so the two must be paired on each trip through the pool. In
 * between, the Display methods set the icon, name and markers independently of one another. A
 * scene part whose handle is unset is skipped.
 */
#include "ui/meta/equipment/EquipmentItemWidget.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"

namespace Zarnok::UI
{

namespace
{

void ShowOnly(const platform::core::Handle<platform::core::SceneObject>& marker, bool shown)
{
	if (marker.Get() != nullptr)
	{
		marker->SetActive(shown);
	}
}

} // namespace

void EquipmentItemWidget::RegisterTypes()
{
	// The local static is initialised once, so repeated calls register the component a single
	// time.
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<EquipmentItemWidget>("EquipmentItemWidget",
		                                                                      "Zarnok.UI.EquipmentItemWidget")
			.Field("iconImage", &EquipmentItemWidget::iconImage)
			.Field("toggle", &EquipmentItemWidget::toggle)
			.Field("equipmentStateObj", &EquipmentItemWidget::equipmentStateObj)
			.Field("compatabilityStateObj", &EquipmentItemWidget::compatabilityStateObj)
			.Field("isNew", &EquipmentItemWidget::isNew)
			.Field("_name", &EquipmentItemWidget::name);
		return true;
	}();
	(void)registered;
}

void EquipmentItemWidget::Taken()
{
	if (platform::ui::Toggle* target = toggle.Get())
	{
		// Reset silently and before the listener is added, so a state left on the toggle is not
		// reported as a pick.
		target->SetIsOnWithoutNotify(false);
		target->OnValueChanged().AddListener(
			platform::runtime::BindMethod<&EquipmentItemWidget::OnToggleStateChanged>(this));
	}
}

void EquipmentItemWidget::Returned()
{
	if (platform::ui::Toggle* target = toggle.Get())
	{
		// Removal relies on a delegate built from the same method and object matching the one
		// added in Taken.
		target->OnValueChanged().RemoveListener(
			platform::runtime::BindMethod<&EquipmentItemWidget::OnToggleStateChanged>(this));
		// Leaves the group so that a row resting in the pool takes no part in the list's single
		// choice.
		target->SetGroup(nullptr);
		target->SetIsOnWithoutNotify(false);
	}
}

void EquipmentItemWidget::Display(const std::string& itemDefId)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = container.Resolve<Zarnok::Definitions>();
	const auto loc = container.Resolve<TavrikLib::Localization::ILocalization>();
	const Zarnok::ItemDef* const* def = defs != nullptr ? defs->ItemDefDict.Find(itemDefId) : nullptr;
	if (def == nullptr)
	{
		// Without a definition both the icon and the name stay as they were.
		return;
	}
	if (platform::ui::Image* icon = iconImage.Get())
	{
		const auto gui = container.Resolve<ZarnokGui>();
		const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
		icon->SetSprite(sprites != nullptr ? sprites->GetSprite((*def)->IconName) : nullptr);
	}
	if (platform::ui::Text* label = name.Get())
	{
		// Without a localisation the raw key is shown, so the row still has a label.
		label->SetText(loc != nullptr ? loc->Get((*def)->NameLocKey) : (*def)->NameLocKey);
	}
}

void EquipmentItemWidget::DisplayEquipmentState(bool equipped)
{
	ShowOnly(equipmentStateObj, equipped);
}

void EquipmentItemWidget::DisplayCompatabilityState(bool compatible)
{
	ShowOnly(compatabilityStateObj, !compatible);
}

void EquipmentItemWidget::DisplayNewState(bool isNewItem)
{
	ShowOnly(isNew, isNewItem);
}

void EquipmentItemWidget::SetSeen()
{
	// Hides the marker only. Recording the item as seen is up to the caller, as
	// EquipmentModulesItemsPanel does with its command.
	ShowOnly(isNew, false);
}

void EquipmentItemWidget::OnToggleStateChanged(bool isOn)
{
	// When a choice moves from one row to another, the row going off stays silent and just the new
	// one reports.
	if (isOn)
	{
		onToggleSetOn.Raise(*this);
	}
}

} // namespace Zarnok::UI
