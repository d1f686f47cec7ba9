/*
 * Keeps one list entry's widgets in step with the ItemState it holds. SetState stores the state
 * and pushes it into whichever widgets are bound, SetSeen later clears the new flag in both the
 * stored copy and the marker, and a tap reports the stored id. Missing widgets are skipped, so a
 * template may bind only some of them.
 */
#include "ui/meta/equipment/EquipmentScreenItem.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

void EquipmentScreenItem::RegisterTypes()
{
	// The static initialiser runs once, so repeated calls do not register the component again.
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<EquipmentScreenItem>("EquipmentScreenItem",
		                                                                      "Zarnok.UI.EquipmentScreenItem")
			.Field("_icon", &EquipmentScreenItem::icon)
			.Field("_bg", &EquipmentScreenItem::bg)
			.Field("_isEquiped", &EquipmentScreenItem::isEquiped)
			.Field("_isNew", &EquipmentScreenItem::isNew)
			.Field("_name", &EquipmentScreenItem::name)
			.Field("_selector", &EquipmentScreenItem::selector);
		return true;
	}();
	(void)registered;
}

void EquipmentScreenItem::SetState(const ItemState& value, std::shared_ptr<const platform::ui::Sprite> sprite)
{
	state = value;
	if (platform::ui::Image* image = icon.Get())
	{
		image->SetSprite(std::move(sprite));
	}
	if (platform::core::SceneObject* marker = isEquiped.Get())
	{
		marker->SetActive(state.IsEquiped);
	}
	if (platform::core::SceneObject* marker = isNew.Get())
	{
		marker->SetActive(state.IsNew);
	}
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = container.Resolve<Zarnok::Definitions>();
	const auto loc = container.Resolve<TavrikLib::Localization::ILocalization>();
	const Zarnok::ItemDef* const* def = defs != nullptr ? defs->ItemDefDict.Find(state.DefId) : nullptr;
	// An unknown definition leaves the previous text in place, which matters when an entry is
	// given a new state. Without a localisation service the raw key is shown.
	if (def != nullptr && name.Get() != nullptr)
	{
		name->SetText(loc != nullptr ? loc->Get((*def)->NameLocKey) : (*def)->NameLocKey);
	}
}

void EquipmentScreenItem::SetSeen()
{
	state.IsNew = false;
	if (platform::core::SceneObject* marker = isNew.Get())
	{
		marker->SetActive(false);
	}
}

void EquipmentScreenItem::SetSelected(bool selected)
{
	if (platform::ui::Image* frame = selector.Get())
	{
		frame->SetEnabled(selected);
	}
}

// The frame's enabled flag is the only record of selection, so an entry without a selector reports
// false even after SetSelected(true).
bool EquipmentScreenItem::IsSelected() const
{
	const platform::ui::Image* frame = selector.Get();
	return frame != nullptr && frame->Enabled();
}

void EquipmentScreenItem::OnPointerClick(platform::ui::PointerEventData& /*eventData*/)
{
	onItemClick.Raise(state.AllocatedId);
}

} // namespace Zarnok::UI
