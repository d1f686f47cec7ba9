#pragma once

#include "match/world/VitalityRecords.h"
#include "platform/core/Component.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/modules/DailyQuestsModule.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{
class MatchResultsModule;
}

namespace Zarnok
{

class Definitions;
class PlayersManager;
class VitalityManager;

/// Scores the daily quests a raid can advance: extraction (of a map, or any), melee mastery, monster hunt and
/// bounty hunt. It gathers the hero's melee damage and the mob kills while the raid runs and, when the meta game
/// announces the registered result or the sale of the raid's loot, sends DailyQuestsModule_TryScoreQuest for every
/// matching quest that was not complete when the raid began. Melee damage is counted from the authority's
/// validated hits, not from the hero's prediction. A component of the gameplay scene; main thread only.
class GameplayDailyQuestsManager final : public platform::core::Component
{
public:
	struct Dependencies
	{
		const TavrikLib::SharedLogic::Modules::DailyQuestsModule* DailyQuests = nullptr;
		TavrikLib::SharedLogic::Modules::MatchResultsModule* MatchResults = nullptr;
		const Definitions* Defs = nullptr;
		const PlayersManager* Players = nullptr;
		VitalityManager* Vitality = nullptr;
		/// The raid's map id.
		std::function<std::string()> MapId;
	};

	/// Subscribes to deaths, validated damage and the meta game's result and sale notices, and copies the quest
	/// states of now. Asserts the dependencies.
	void Initialize(Dependencies dependencies);
	/// Undoes Initialize; a second call does nothing.
	void Deinitialize();

	/// The hero's melee damage so far, in hundreds (each hit rounded half to even).
	int32_t MeleeDamageCount() const { return meleeDamageCount; }

private:
	void OnEntityDamaged(const DamageInfoValidated& damage);
	void OnEntityDied(const DamageInfoValidated& damage);
	void OnResultRegistred(bool extracted);
	void OnItemsSold(int32_t totalPrice);
	/// TryScoreQuest(id, points(def)) for every quest not complete at the start whose definition passes matches.
	void Score(const std::function<bool(const DailyQuestDef&)>& matches,
	           const std::function<int32_t(const DailyQuestDef&)>& points) const;

	Dependencies services;
	bool isInitialized = false;
	int32_t meleeDamageCount = 0;
	std::map<std::string, int32_t> mobsKills;
	std::vector<TavrikLib::SharedLogic::Modules::DailyQuestState> questsStatesBuffer;
	Event<const DamageInfoValidated&>::Handler damagedHandler;
	Event<const DamageInfoValidated&>::Handler diedHandler;
	TavrikLib::SharedLogicBase::ScheduledAction<bool>::Handler resultHandler;
	TavrikLib::SharedLogicBase::ScheduledAction<int32_t>::Handler soldHandler;
};

} // namespace Zarnok
