/*
 * Turns taps on a filter button into class-wide events. Awake connects the button widget to Raise,
 * which chooses one of three static events from the two flags. The events carry at most the type,
 * so a listener is not told which button was tapped. A tap does not change the button's look
 * either; that happens only through SetSelected.
 */
#include "ui/meta/equipment/FilterButton.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Image.h"
#include "ui/meta/NewButton.h"

namespace Zarnok::UI
{

template <class Type>
void TypeFilterButton<Type>::RegisterTypes(const char* name, const char* qualifiedName)
{
	platform::core::DocumentTypes::RegisterComponent<TypeFilterButton>(name, qualifiedName)
		.Field("_unfilter", &TypeFilterButton::unfilter)
		.Field("_filterEquipable", &TypeFilterButton::filterEquipable)
		.Field("_button", &TypeFilterButton::button)
		.Field("_selectors", &TypeFilterButton::selectors)
		.Field("_icon", &TypeFilterButton::icon)
		.Field("_selectorColor", &TypeFilterButton::selectorColor)
		.Field("ItemType", &TypeFilterButton::itemType);
}

template <class Type>
void TypeFilterButton<Type>::Awake()
{
	if (NewButton* target = button.Get())
	{
		target->OnClick().AddListener(platform::runtime::BindMethod<&TypeFilterButton::Raise>(this));
	}
}

template <class Type>
void TypeFilterButton<Type>::Raise() const
{
	// The flags are checked in order: unfilter wins when both are set, and itemType is sent only
	// when neither is.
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

template <class Type>
void TypeFilterButton<Type>::SetSelected(bool value)
{
	selected = value;
	// White removes the tint on deselection. If selectorColor is left white, the icon looks alike
	// in both states and only the frames differ.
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

// The member bodies live in this source file, so a further type needs its own instantiation here,
// matched by an extern declaration in the header, or linking fails.
template class TypeFilterButton<Zarnok::ItemType>;
template class TypeFilterButton<Zarnok::WeaponModuleType>;

} // namespace Zarnok::UI
