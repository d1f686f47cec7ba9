#include "ui/match/markers/FloatingTextHUDMarkerWidget.h"

#include "platform/ui/Text.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"

namespace Zarnok::UI
{

void FloatingTextHUDMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& entry)
{
	const auto* floating = dynamic_cast<const FloatingTextHUDMarkerEntry*>(&entry);
	platform::ui::Text* field = textField.Get();
	if (floating == nullptr || field == nullptr)
	{
		return;
	}
	field->SetText(floating->text);
	field->SetColor(floating->color);
}

} // namespace Zarnok::UI
