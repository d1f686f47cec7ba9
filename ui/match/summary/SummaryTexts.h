#pragma once

#include "match/net/protocol/ProtocolEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{

class Definitions;

namespace UI
{

/// The unit that dealt the local hero's fatal hit, read off the unit while it still stands.
struct RaidKiller
{
	ZarnokProtocol::UnitAssignmentType Type = ZarnokProtocol::UnitAssignmentType::None;
	/// Typed by a player or drawn for a bot: never markup.
	std::string NickName;
	/// The unit definition's id.
	std::string UnitDefId;
	/// The definition ids of its current weapons; empty when it holds none.
	std::string RangeWeaponDefId;
	std::string MeleeWeaponDefId;
};

/// The raid statistics the summary lists. Damage in hundredths of vitality.
struct RaidSummaryStatistics
{
	int32_t RaidTimeInSeconds = 0;
	int32_t MonstersKilled = 0;
	int32_t PlayersKilled = 0;
	int32_t OpenedChests = 0;
	int32_t DamageDealt = 0;
	int32_t DamageReceived = 0;
};

/// What the summary overlay shows of one raid's end.
struct SummaryTexts
{
	bool Extracted = false;
	/// Localised "EndGame/Extracted" or "EndGame/Dead".
	std::string Result;
	bool ShowsKiller = false;
	std::string KillerName;
	/// The killer's name is a nickname: it goes to its label as user text, never as markup.
	bool KillerNameIsUserText = false;
	bool ShowsWeapon = false;
	std::string WeaponName;
	std::string Time;
	std::string Chests;
	std::string DamageDealt;
	std::string DamageReceived;
	std::string KilledMonsters;
	std::string KilledPlayers;
};

/// The summary of a raid that ended extracted or by the hit of sourceType from killer (none: no unit dealt it).
/// Names come from the definitions, localised by localization (keys shown as they are without one); an unknown
/// definition gives an empty name.
SummaryTexts MakeSummaryTexts(bool extracted, const std::optional<RaidKiller>& killer,
                              ZarnokProtocol::DamageSourceType sourceType, const RaidSummaryStatistics& statistics,
                              const Definitions& definitions,
                              const TavrikLib::Localization::ILocalization* localization);

/// Seconds as "m:ss" (125 gives "2:05"); from an hour on as "h:mm:ss" (3725 gives "1:02:05"). Negative counts as 0.
std::string FormatRaidTime(int32_t seconds);

} // namespace UI
} // namespace Zarnok
