#pragma once

#include "match/combat/StatsController.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <cstdint>

namespace Kuv::Stats
{

/// The controller's typed getters by the game's stat ids, e.g. GetStatValue<int>(stats, StatId::Weapon_MagazineCount).
struct StatsControllerExtensions
{
	/// StatsController::GetStatValue with the id's byte.
	template <class T>
	static T GetStatValue(const StatsController& stats, Zarnok::StatId id)
	{
		return stats.GetStatValue<T>(static_cast<uint8_t>(id));
	}
	/// StatsController::GetStatRawValue with the id's byte.
	template <class T>
	static T GetStatRawValue(const StatsController& stats, Zarnok::StatId id)
	{
		return stats.GetStatRawValue<T>(static_cast<uint8_t>(id));
	}
};

} // namespace Kuv::Stats
