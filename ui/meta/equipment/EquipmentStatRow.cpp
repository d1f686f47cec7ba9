/*
 * Writes a name and a value into two separate labels bound from a template, skipping a label that
 * does not resolve.
 */
#include "ui/meta/equipment/EquipmentStatRow.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Text.h"

namespace Zarnok::UI
{

void EquipmentStatRow::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<EquipmentStatRow>("EquipmentStatRow",
		                                                                   "Zarnok.UI.EquipmentStatRow")
			.Field("textA", &EquipmentStatRow::textA)
			.Field("textB", &EquipmentStatRow::textB);
		return true;
	}();
	(void)registered;
}

// Texts are shown as passed, without localisation, so the caller looks up keys first. An empty
// value clears the second label.
void EquipmentStatRow::Show(std::string_view name, std::string_view value)
{
	if (platform::ui::Text* text = textA.Get())
	{
		text->SetText(name);
	}
	if (platform::ui::Text* text = textB.Get())
	{
		text->SetText(value);
	}
}

} // namespace Zarnok::UI
