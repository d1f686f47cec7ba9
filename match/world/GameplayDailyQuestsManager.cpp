/*
 * Collects melee damage and mob kills during a raid and turns them into quest points when the
 * raid's result or a loot sale is announced. The vitality events feed two tallies, and the result
 * and sale handlers pass a filter and a points function to Score, which walks the quest states
 * copied at the start. Initialize resets the tallies, so they cover one raid.
 */
#include "match/world/GameplayDailyQuestsManager.h"

#include "libs/utils/D.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/MatchResultsModule.h"

#include <cmath>
#include <utility>

namespace Zarnok
{

namespace
{

constexpr const char* HollowMapId = "Map_Hollow";
constexpr const char* HollowFirstRaidsMapId = "Map_Hollow_FTUE";

/// (health + armour damage) / 100, exact halves to the even integer.
int32_t HundredsOfDamage(int32_t healthDelta, int32_t armorDelta)
{
	// For example 250 gives 2, 350 gives 4 and 49 gives 0. Adding as doubles keeps two large
	// deltas from overflowing int32_t.
	return static_cast<int32_t>(std::nearbyint((static_cast<double>(healthDelta) + armorDelta) * 0.01));
}

} // namespace

void GameplayDailyQuestsManager::Initialize(Dependencies dependencies)
{
	D::Assert(dependencies.DailyQuests != nullptr && dependencies.MatchResults != nullptr &&
	              dependencies.Defs != nullptr && dependencies.Players != nullptr && dependencies.Vitality != nullptr &&
	              dependencies.MapId,
	          "GameplayDailyQuestsManager: missing dependencies");
	// Must come before services is replaced, since unsubscribing goes through the old managers.
	Deinitialize();
	services = std::move(dependencies);
	meleeDamageCount = 0;
	mobsKills.clear();
	// A copy, so a quest completed during the raid still counts as open here. Absent states give
	// an empty list, and nothing is scored.
	questsStatesBuffer = services.DailyQuests->State.QuestsStates.value_or(
		std::vector<TavrikLib::SharedLogic::Modules::DailyQuestState>{});
	damagedHandler = services.Vitality->OnEntityDamaged_Validated.AddCallable(
		[this](const DamageInfoValidated& damage) { OnEntityDamaged(damage); });
	diedHandler = services.Vitality->OnEntityDied_Validated.AddCallable(
		[this](const DamageInfoValidated& damage) { OnEntityDied(damage); });
	resultHandler = decltype(resultHandler)::FromCallable([this](bool extracted) { OnResultRegistred(extracted); });
	soldHandler = decltype(soldHandler)::FromCallable([this](int32_t price) { OnItemsSold(price); });
	services.MatchResults->onResultRegistred.Subscribe(resultHandler);
	services.MatchResults->onItemsSold.Subscribe(soldHandler);
	isInitialized = true;
}

void GameplayDailyQuestsManager::Deinitialize()
{
	if (!isInitialized)
	{
		return;
	}
	services.Vitality->OnEntityDamaged_Validated.Remove(damagedHandler);
	services.Vitality->OnEntityDied_Validated.Remove(diedHandler);
	services.MatchResults->onResultRegistred.Unsubscribe(resultHandler);
	services.MatchResults->onItemsSold.Unsubscribe(soldHandler);
	isInitialized = false;
}

void GameplayDailyQuestsManager::OnEntityDamaged(const DamageInfoValidated& damage)
{
	const Unit* hero = services.Players->LocalControlledUnit();
	// The null test matters: without a hero, a hit with no source would otherwise match. Hits by
	// other weapons are left out.
	if (hero != nullptr && damage.Source == hero && damage.SourceType == DamageSourceType::MeleeWeapon)
	{
		// Rounding is per hit, so small hits are lost: three hits of 40 add 0, although their sum
		// of 120 would round to 1.
		meleeDamageCount += HundredsOfDamage(damage.HealthDelta, damage.ArmorDelta);
	}
}

void GameplayDailyQuestsManager::OnEntityDied(const DamageInfoValidated& damage)
{
	const Unit* unit = damage.Target != nullptr ? damage.Target->GetComponent<Unit>() : nullptr;
	// The killer is not checked, so a mob's death counts whoever caused it. A mob without a
	// definition has no id to count under.
	if (unit != nullptr && unit->UnitType() == Unit::UnitAssignmentType::Mob && unit->def != nullptr)
	{
		++mobsKills[unit->def->Id];
	}
}

void GameplayDailyQuestsManager::OnResultRegistred(bool extracted)
{
	// Only the extraction quests need a successful exit; melee and hunt points are also scored
	// when the hero died.
	if (extracted)
	{
		const std::string mapId = services.MapId();
		Score(
			[&mapId](const DailyQuestDef& def)
			{
				// An empty target accepts any map. The first-raids map also counts for a quest on
				// Map_Hollow, but not the other way round.
				return def.Type == DailyQuestType::Extraction &&
				       (def.TargetId.empty() || def.TargetId == mapId ||
				        (def.TargetId == HollowMapId && mapId == HollowFirstRaidsMapId));
			},
			[](const DailyQuestDef&) { return 1; });
	}
	if (meleeDamageCount > 0)
	{
		Score([](const DailyQuestDef& def) { return def.Type == DailyQuestType::MeleeMastery; },
		      [this](const DailyQuestDef&) { return meleeDamageCount; });
	}
	if (!mobsKills.empty())
	{
		Score(
			[this](const DailyQuestDef& def)
			{ return def.Type == DailyQuestType::MonsterHunt && (def.TargetId.empty() || mobsKills.contains(def.TargetId)); },
			[this](const DailyQuestDef& def)
			{
				if (!def.TargetId.empty())
				{
					// The filter has already checked that the target was killed, so at() finds it.
					// A quest without a target gets the sum: 3 kills of one mob and 2 of another
					// give 5.
					return mobsKills.at(def.TargetId);
				}
				int32_t total = 0;
				for (const auto& [id, kills] : mobsKills)
				{
					total += kills;
				}
				return total;
			});
	}
}

void GameplayDailyQuestsManager::OnItemsSold(int32_t totalPrice)
{
	Score([](const DailyQuestDef& def) { return def.Type == DailyQuestType::BountyHunt; },
	      [totalPrice](const DailyQuestDef&) { return totalPrice; });
}

void GameplayDailyQuestsManager::Score(const std::function<bool(const DailyQuestDef&)>& matches,
                                       const std::function<int32_t(const DailyQuestDef&)>& points) const
{
	for (const TavrikLib::SharedLogic::Modules::DailyQuestState& quest : questsStatesBuffer)
	{
		// Quests without an id or without a known definition are skipped like complete ones.
		const DailyQuestDef* const* def =
			quest.isComplete || !quest.id ? nullptr : services.Defs->DailyQuestDefDict.Find(*quest.id);
		if (def != nullptr && matches(**def))
		{
			SharedLogicCommand::DailyQuestsModule::TryScoreQuest(quest.id, points(**def));
		}
	}
}

} // namespace Zarnok
