/*
 * Turns a quest definition into its localised description in two steps: choose a key from the type
 * and target, then fill that key's format with the values the type needs. The methods are static
 * and hold no state. Both switch on the type and test whether TargetId is empty, so a new quest
 * type has to be considered in each switch.
 */
#include "ui/meta/daily/DailyQuestsUtils.h"

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "ui/framework/toolkit/RichTextUtils.h"
#include "ui/meta/MapsDesignsContainer.h"

namespace Zarnok::UI
{

std::string DailyQuestsUtils::GetLocalizationKey(const Zarnok::DailyQuestDef& quest)
{
	// An empty TargetId means any target will do: a MonsterHunt without one gives
	// "DailyQuests/MonsterHunt_Any".
	const bool specific = !quest.TargetId.empty();
	switch (quest.Type)
	{
		case Zarnok::DailyQuestType::Extraction:
			return specific ? "DailyQuests/Extraction_Specific" : "DailyQuests/Extraction_Any";
		case Zarnok::DailyQuestType::MonsterHunt:
			return specific ? "DailyQuests/MonsterHunt_Specific" : "DailyQuests/MonsterHunt_Any";
		case Zarnok::DailyQuestType::BountyHunt:
			return "DailyQuests/BountyHunt";
		case Zarnok::DailyQuestType::Scrap:
			return "DailyQuests/Scrap";
		case Zarnok::DailyQuestType::Craft:
			return "DailyQuests/Craft";
		case Zarnok::DailyQuestType::MeleeMastery:
			return "DailyQuests/MeleeMastery";
		case Zarnok::DailyQuestType::CompleteAll:
			return "DailyQuests/CompleteAll";
	}
	return {};
}

std::string DailyQuestsUtils::GetFormattedLocalizedDescriptionText(
	const Zarnok::DailyQuestDef& quest, const TavrikLib::Localization::ILocalization& localization,
	const MapsDesignsContainer* mapsDesigns, const Zarnok::Definitions& definitions)
{
	const std::string key = GetLocalizationKey(quest);
	const bool specific = !quest.TargetId.empty();
	switch (quest.Type)
	{
		case Zarnok::DailyQuestType::Extraction:
			if (specific)
			{
				// Without mapsDesigns the name is empty, yet the format still receives both of its
				// arguments.
				const std::string map =
					mapsDesigns != nullptr ? localization.Get(mapsDesigns->GetDesign(quest.TargetId).nameLocKey) : "";
				return localization.FormatWith(key, quest.TargetPoints, map);
			}
			break;
		case Zarnok::DailyQuestType::MonsterHunt:
			if (specific)
			{
				const Zarnok::UnitDef* const* unit = definitions.UnitDefDict.Find(quest.TargetId);
				const std::string name = unit != nullptr ? localization.Get((*unit)->NameLocKey) : "";
				return localization.FormatWith(key, quest.TargetPoints, name);
			}
			break;
		case Zarnok::DailyQuestType::BountyHunt:
			return localization.FormatWith(key, quest.TargetPoints, OlvernLib::UI::RichTextUtils::WrapInlineSprite("soft"));
		case Zarnok::DailyQuestType::CompleteAll:
			return localization.Get(key);
		default:
			break;
	}
	// Shared by Scrap, Craft, MeleeMastery and the untargeted Extraction and MonsterHunt, whose
	// texts take just the points. A type outside the cases also ends here, with an empty key.
	return localization.FormatWith(key, quest.TargetPoints);
}

} // namespace Zarnok::UI
