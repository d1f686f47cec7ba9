#pragma once

#include <string>

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{
class Definitions;
struct DailyQuestDef;
} // namespace Zarnok

namespace Zarnok::UI
{

class MapsDesignsContainer;

/// The texts of a daily quest.
class DailyQuestsUtils
{
public:
	/// The description key of the quest's type, "_Specific" or "_Any" by its target where the type has both; empty
	/// for an unknown type.
	static std::string GetLocalizationKey(const Zarnok::DailyQuestDef& quest);
	/// The localised description: {0} the target points, {1} the target map's or mob's name, or the soft-currency
	/// sprite for a bounty hunt; the complete-all text unformatted. A missing map design or unit names nothing.
	static std::string GetFormattedLocalizedDescriptionText(const Zarnok::DailyQuestDef& quest,
	                                                        const TavrikLib::Localization::ILocalization& localization,
	                                                        const MapsDesignsContainer* mapsDesigns,
	                                                        const Zarnok::Definitions& definitions);
};

} // namespace Zarnok::UI
