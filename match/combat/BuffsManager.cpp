/*
 * Turns passive buff definitions into buff values on a stats controller, and into text rows for
 * display. Callers may pass definitions directly or ids, which are first looked up in the shared
 * catalogue. The manager keeps no state of its own beyond the two borrowed references, so applying
 * the same definitions again adds new buffs again.
 */
#include "match/combat/BuffsManager.h"

#include "libs/utils/LocalizationKeys.h"
#include "match/combat/BuffsExtensions.h"
#include "match/combat/StatsController.h"
#include "platform/core/Log.h"
#include "platform/runtime/Enum.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"

namespace Zarnok
{

BuffsManager::BuffsManager(const Definitions& definitionsCatalogue,
                           const TavrikLib::Localization::ILocalization& localizationService)
	: definitions(definitionsCatalogue)
	, localization(localizationService)
{
}

void BuffsManager::ApplyPassiveBuffs(Kuv::Stats::StatsController& stats,
                                     std::span<const PassiveBuffDef* const> defs) const
{
	for (const PassiveBuffDef* def : defs)
	{
		std::shared_ptr<Kuv::Stats::BuffValue> buff = BuffsExtensions::GetBuff(*def);
		if (buff == nullptr)
		{
			platform::core::Log::Named("BuffsManager")
				.Warning("Passive buff '" + def->Id + "' of kind " +
			             platform::runtime::EnumToString(def->BuffValueType) + " makes no buff value; skipped");
			continue;
		}
		// The stat id is narrowed to a byte here, so ids must stay within 0 to 255 to reach the
		// right stat.
		stats.AddBuffToStat(static_cast<uint8_t>(def->StatId), buff);
	}
}

void BuffsManager::ApplyPassiveBuffsByIds(Kuv::Stats::StatsController& stats,
                                          std::span<const std::string> passiveBuffIds) const
{
	// Looking up and applying in one loop would leave the earlier buffs in place when a later id
	// throws. An id listed twice is added twice.
	std::vector<const PassiveBuffDef*> defs;
	defs.reserve(passiveBuffIds.size());
	for (const std::string& id : passiveBuffIds)
	{
		defs.push_back(&FindDef(id));
	}
	ApplyPassiveBuffs(stats, defs);
}

std::vector<std::pair<std::string, std::string>>
BuffsManager::GetBuffsInfo(std::span<const std::string> passiveBuffIds) const
{
	std::vector<std::pair<std::string, std::string>> rows;
	rows.reserve(passiveBuffIds.size());
	for (const std::string& id : passiveBuffIds)
	{
		const PassiveBuffDef& def = FindDef(id);
		const bool isPercentage = def.BuffValueType == BuffValueType::NumericPercentage ||
		                          def.BuffValueType == BuffValueType::IntNumericPercentage;
		// A negative number brings its own minus sign, so only positive values need a prefix. A
		// percentage value of 0.5 is scaled to 50 and shown as +50%.
		std::string value = def.Value > 0.0f ? "+" : "";
		value += platform::runtime::FloatToString(isPercentage ? def.Value * 100.0f : def.Value);
		if (isPercentage)
		{
			value += "%";
		}
		rows.emplace_back(localization.Get(LocalizationKeys::Stats::GetStatPath(def.StatId)), std::move(value));
	}
	return rows;
}

const PassiveBuffDef& BuffsManager::FindDef(const std::string& passiveBuffId) const
{
	// The dictionary stores pointers to records, hence the double indirection. The returned
	// reference points into the catalogue, so it must not outlive it.
	const PassiveBuffDef* const* def = definitions.PassiveBuffDefDict.Find(passiveBuffId);
	if (def == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("No passive buff definition '" + passiveBuffId + "'");
	}
	return **def;
}

} // namespace Zarnok
