#pragma once

#include "shared_logic/engine/definitions/DefinitionRecords.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Kuv::Stats
{
class StatsController;
}

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{

class Definitions;

/// Applies passive buff definitions to stats and describes them for the screens. Main thread only.
class BuffsManager
{
public:
	/// Borrows definitions (its passive buff dictionary) and localization; both outlive the manager.
	BuffsManager(const Definitions& definitions, const TavrikLib::Localization::ILocalization& localization);

	/// Adds the buff of each definition to its stat, in order (StatsController::AddBuffToStat, with its errors). A
	/// definition of a kind that makes no buff value (the range kinds, None) is skipped with a logged warning.
	void ApplyPassiveBuffs(Kuv::Stats::StatsController& stats, std::span<const PassiveBuffDef* const> defs) const;
	/// ApplyPassiveBuffs with the definitions of passiveBuffIds. Throws platform::runtime::KeyNotFoundError naming
	/// an unknown id before any buff is added.
	void ApplyPassiveBuffsByIds(Kuv::Stats::StatsController& stats, std::span<const std::string> passiveBuffIds) const;

	/// One row per passive buff id: the localised stat name ("Stats/<StatId>") and the signed value ("+2", "-2",
	/// "0"; percentage kinds times 100 with "%": "+25%"). Throws platform::runtime::KeyNotFoundError naming an
	/// unknown id.
	std::vector<std::pair<std::string, std::string>> GetBuffsInfo(std::span<const std::string> passiveBuffIds) const;

private:
	const PassiveBuffDef& FindDef(const std::string& passiveBuffId) const;

	const Definitions& definitions;
	const TavrikLib::Localization::ILocalization& localization;
};

} // namespace Zarnok
