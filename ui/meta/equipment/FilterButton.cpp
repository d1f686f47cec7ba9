#include "ui/meta/equipment/FilterButton.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Image.h"
#include "ui/meta/NewButton.h"

namespace Zarnok::UI
{

void FilterButton::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<FilterButton>("FilterButton", "Zarnok.UI.FilterButton")
			.Field("_unfilter", &FilterButton::unfilter)
			.Field("_filterEquipable", &FilterButton::filterEquipable)
			.Field("_button", &FilterButton::button)
			.Field("_selectors", &FilterButton::selectors)
			.Field("_icon", &FilterButton::icon)
			.Field("_selectorColor", &FilterButton::selectorColor)
			.Field("ItemType", &FilterButton::itemType);
		return true;
	}();
	(void)registered;
}

void FilterButton::Awake()
{
	if (NewButton* target = button.Get())
	{
		target->OnClick().AddListener(platform::runtime::BindMethod<&FilterButton::Raise>(this));
	}
}

void FilterButton::Raise() const
{
	if (unfilter)
	{
		OnUnfilterClickEvent.Raise();
	}
	else if (filterEquipable)
	{
		OnFilterEquipableClickEvent.Raise();
	}
	else
	{
		OnFilterClickEvent.Raise(itemType);
	}
}

void FilterButton::SetSelected(bool value)
{
	selected = value;
	const platform::math::Color tint = value ? selectorColor : platform::math::Color::White();
	for (const platform::core::Handle<platform::ui::Image>& frame : selectors)
	{
		if (frame.Get() != nullptr)
		{
			frame->SetEnabled(value);
			frame->SetColor(tint);
		}
	}
	if (platform::ui::Image* image = icon.Get())
	{
		image->SetColor(tint);
	}
}

} // namespace Zarnok::UI
