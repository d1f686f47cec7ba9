/*
 * Turns the outcome of a raid into finished strings and display flags, without touching the screen
 * or the managers. MakeSummaryTexts fills the result line and the statistics in every case, and
 * calls DescribeKiller only for a raid that was not extracted and has a killer. Both flags for
 * showing something start as false, so a path that leaves them alone hides that part. Item and mob
 * names go from id to definition to localisation key to text.
 */
#include "ui/match/summary/SummaryTexts.h"

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"

#include <algorithm>
#include <cstdio>

namespace Zarnok::UI
{

namespace
{

using ZarnokProtocol::DamageSourceType;
using ZarnokProtocol::UnitAssignmentType;

std::string Localized(const TavrikLib::Localization::ILocalization* localization, const std::string& key)
{
	return localization != nullptr ? localization->Get(key) : key;
}

/// The localised name of the item definition id; empty for an unknown one.
std::string ItemName(const Definitions& definitions, const TavrikLib::Localization::ILocalization* localization,
                     const std::string& id)
{
	const ItemDef* const* item = definitions.ItemDefDict.Find(id);
	return item != nullptr && *item != nullptr ? Localized(localization, (*item)->NameLocKey) : std::string();
}

// Players and bots are named by nickname, a mob by its definition, and a unit of type None gets an
// empty name. The weapon is a separate decision, made after the name.
void DescribeKiller(SummaryTexts& texts, const RaidKiller& killer, DamageSourceType sourceType,
                    const Definitions& definitions, const TavrikLib::Localization::ILocalization* localization)
{
	texts.ShowsKiller = true;
	switch (killer.Type)
	{
		case UnitAssignmentType::UserPlayer:
		case UnitAssignmentType::BotPlayer:
			texts.KillerName = killer.NickName;
			texts.KillerNameIsUserText = true;
			break;
		case UnitAssignmentType::Mob:
			// Find returns a pointer to a stored pointer, so both levels are tested. An unknown id
			// leaves the name empty, though the killer part is still shown.
			if (const UnitDef* const* unit = definitions.UnitDefDict.Find(killer.UnitDefId); unit != nullptr && *unit)
			{
				texts.KillerName = Localized(localization, (*unit)->NameLocKey);
			}
			break;
		case UnitAssignmentType::None:
			break;
	}
	// A bot's melee hit passes and takes MeleeWeaponDefId; the same hit from a mob returns early
	// with ShowsWeapon still false, as does a hit of any other source type.
	const bool byWeapon = sourceType == DamageSourceType::RangeWeapon || sourceType == DamageSourceType::MeleeWeapon;
	if (!byWeapon || killer.Type == UnitAssignmentType::Mob)
	{
		return;
	}
	texts.ShowsWeapon = true;
	texts.WeaponName =
		ItemName(definitions, localization,
	             sourceType == DamageSourceType::RangeWeapon ? killer.RangeWeaponDefId : killer.MeleeWeaponDefId);
}

} // namespace

SummaryTexts MakeSummaryTexts(bool extracted, const std::optional<RaidKiller>& killer, DamageSourceType sourceType,
                              const RaidSummaryStatistics& statistics, const Definitions& definitions,
                              const TavrikLib::Localization::ILocalization* localization)
{
	SummaryTexts texts;
	texts.Extracted = extracted;
	texts.Result = Localized(localization, extracted ? "EndGame/Extracted" : "EndGame/Dead");
	// After an extraction a killer is ignored even if one is passed in.
	if (!extracted && killer.has_value())
	{
		DescribeKiller(texts, *killer, sourceType, definitions, localization);
	}
	texts.Time = FormatRaidTime(statistics.RaidTimeInSeconds);
	texts.KilledMonsters = std::to_string(statistics.MonstersKilled);
	texts.KilledPlayers = std::to_string(statistics.PlayersKilled);
	texts.Chests = std::to_string(statistics.OpenedChests);
	// Vitality is kept in hundredths and shown whole.
	texts.DamageDealt = std::to_string(statistics.DamageDealt / 100);
	// Integer division cuts the fraction off and does not round: 1299 shows as 12 and 99 as 0.
	texts.DamageReceived = std::to_string(statistics.DamageReceived / 100);
	return texts;
}

std::string FormatRaidTime(int32_t seconds)
{
	const int32_t total = std::max(seconds, 0);
	const int32_t hours = total / 3600;
	// Whole minutes with the full hours taken out: for 3725, 3725 / 60 is 62 and 62 % 60 leaves 2,
	// while total % 60 gives the 5 seconds.
	const int32_t minutes = total / 60 % 60;
	// The largest int32_t gives "596523:14:07", 12 characters and a terminator, so 32 leaves room
	// to spare.
	char text[32];
	if (hours > 0)
	{
		std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, total % 60);
	}
	else
	{
		std::snprintf(text, sizeof text, "%d:%02d", minutes, total % 60);
	}
	return text;
}

} // namespace Zarnok::UI
