/*
 * Fills the name label from the hero entry's unit when the widget is bound; a later nickname
 * change waits for the next Bind.
 */
#include "ui/match/markers/HeroHUDMarkerWidget.h"

#include "match/world/Unit.h"
#include "platform/ui/Text.h"
#include "ui/framework/toolkit/RichTextUtils.h"
#include "ui/match/markers/HeroHUDMarkerEntry.h"

namespace Zarnok::UI
{

void HeroHUDMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& entry)
{
	const auto* hero = dynamic_cast<const HeroHUDMarkerEntry*>(&entry);
	const Unit* unit = hero != nullptr ? hero->GetUnit() : nullptr;
	if (platform::ui::Text* label = nameLabel.Get())
	{
		// Without a unit the label gets empty text, so a reused widget does not keep an earlier
		// name.
		OlvernLib::UI::RichTextUtils::SetUserText(*label, unit != nullptr ? unit->NickName : std::string());
	}
}

} // namespace Zarnok::UI
