/*
 * Watches human players for situations that should draw a bot to them, and sends one. The
 * configuration's scenarios are cloned into templates, and each added player gets clones of the
 * enabled ones, so progress is kept per player. Update tests the scenarios still awaiting, and
 * TryTrigger takes one through its condition, a free bot, a goal and a probability draw before a
 * tree is made and handed over. Finding bots, making trees and installing overrides are left to
 * the callbacks given at construction, which must be set before Update runs.
 */
#include "match/ai/behaviour/BotStrategist.h"

#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/world/NavigationGraph.h"
#include "match/world/StorageController.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>

namespace Zarnok
{

namespace
{

// Health as a fraction from 0 to 1: 30 of 120 gives 0.25. A unit without vitality or with no
// maximum counts as 0, which also avoids dividing by zero.
float HealthFraction(const Unit& unit)
{
	const VitalityComponent* vitality = unit.Vitality();
	if (vitality == nullptr || vitality->MaxHealth() <= 0)
	{
		return 0.0f;
	}
	return static_cast<float>(vitality->CurrentHealth()) / static_cast<float>(vitality->MaxHealth());
}

bool IsAlive(const Unit& unit)
{
	return unit.Vitality() != nullptr && !unit.Vitality()->IsDead();
}

// Registers the settings common to the scenarios and returns the builder, so a caller can chain
// the fields its own type adds.
template <class T>
platform::core::DocumentTypeBuilder<T> RegisterScenario(const char* name, const char* fullName)
{
	return platform::core::DocumentTypes::RegisterRecord<T>(name, fullName)
		.Field("enabled", &T::enabled)
		.Field("probability", &T::probability)
		.Field("behaviourTreeOverride", &T::behaviourTreeOverride)
		.Field("radius", &T::radius)
		.Field("maxKillsToTrigger", &T::maxKillsToTrigger)
		.Field("minHpPercentToTrigger", &T::minHpPercentToTrigger);
}

} // namespace

bool Scenario::PlayerQualifies(const Unit& player) const
{
	// Both bounds are inclusive. The health threshold is compared with a fraction despite its
	// name: at 0.5, a player with 45 of 100 health does not qualify.
	return player.playersKilled <= maxKillsToTrigger && HealthFraction(player) >= minHpPercentToTrigger;
}

bool TooMuchLoot::CheckTriggerConditions(const Unit& player, const std::vector<Unit*>& /*units*/) const
{
	const UnitStorages* storages = player.Object().GetComponent<UnitStorages>();
	// A missing storage component or backpack counts as no loot rather than as an error.
	const int32_t value = storages != nullptr && storages->Backpack != nullptr ? storages->Backpack->GetTotalValue() : 0;
	return value >= lootValue && PlayerQualifies(player);
}

bool Extraction::CheckTriggerConditions(const Unit& player, const std::vector<Unit*>& /*units*/) const
{
	return player.isExtracting && PlayerQualifies(player);
}

bool TooManyEnemies::CheckTriggerConditions(const Unit& player, const std::vector<Unit*>& units) const
{
	if (!PlayerQualifies(player))
	{
		return false;
	}
	const platform::math::Vector3 at = player.GetTransform().Position();
	// Counts bots and other humans but neither mobs nor the player itself. With radius 20 and
	// units at 5, 19 and 20 the count is 2, since the edge is excluded. The same radius later
	// limits the search for a bot.
	const auto near = std::ranges::count_if(
		units,
		[&](const Unit* unit)
		{
			return unit != nullptr && unit != &player && unit->UnitType() != Unit::UnitAssignmentType::Mob &&
			       (unit->GetTransform().Position() - at).Magnitude() < radius;
		});
	return near >= playersInRadiusToTrigger;
}

bool LastBotStanding::CheckTriggerConditions(const Unit& player, const std::vector<Unit*>& units) const
{
	// Counts over the whole unit list regardless of distance; the condition is an upper bound, so
	// having no bots at all meets it too.
	const auto bots = std::ranges::count_if(units, [](const Unit* unit)
	                                        { return unit != nullptr && unit->UnitType() == Unit::UnitAssignmentType::BotPlayer; });
	return PlayerQualifies(player) && bots <= botsLeftToTrigger;
}

void BotStrategistConfig::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// Finding the config type already registered means the scenario records below were registered
	// with it, so the whole function is skipped.
	if (platform::runtime::TypeRegistry::Of<BotStrategistConfig>() != nullptr)
	{
		return;
	}
	RegisterScenario<TooMuchLoot>("TooMuchLoot", "Zarnok.AI.TooMuchLoot").Field("lootValue", &TooMuchLoot::lootValue);
	RegisterScenario<Extraction>("Extraction", "Zarnok.AI.Extraction");
	RegisterScenario<TooManyEnemies>("TooManyEnemies", "Zarnok.AI.TooManyEnemies")
		.Field("playersInRadiusToTrigger", &TooManyEnemies::playersInRadiusToTrigger);
	RegisterScenario<LastBotStanding>("LastBotStanding", "Zarnok.AI.LastBotStanding")
		.Field("botsLeftToTrigger", &LastBotStanding::botsLeftToTrigger);
	DocumentTypes::RegisterConfigAsset<BotStrategistConfig>("BotStrategistConfig", "Zarnok.AI.BotStrategistConfig")
		.Field("enableStrategist", &BotStrategistConfig::enableStrategist)
		.Field("tooMuchLoot", &BotStrategistConfig::tooMuchLoot)
		.Field("extraction", &BotStrategistConfig::extraction)
		.Field("tooManyEnemies", &BotStrategistConfig::tooManyEnemies)
		.Field("lastBotStanding", &BotStrategistConfig::lastBotStanding);
}

BotStrategist::BotStrategist(const BotStrategistConfig& config, Dependencies dependencies)
	: services(std::move(dependencies))
{
	// The order here is the order in which a player's scenarios are tried, so earlier ones get
	// first choice of the free bots. Cloning keeps the strategist from pointing into config.
	for (const Scenario* scenario : std::initializer_list<const Scenario*>{&config.tooMuchLoot, &config.extraction,
	                                                                       &config.tooManyEnemies, &config.lastBotStanding})
	{
		templates.push_back(scenario->Clone());
	}
}

void BotStrategist::AddPlayer(Unit& player)
{
	Player& added = players.emplace_back();
	added.unit = player;
	for (const auto& scenario : templates)
	{
		// The switch is read once, when the player is added; changing it on a template afterwards
		// does not affect players already listed.
		if (scenario->enabled)
		{
			added.scenarios.push_back(scenario->Clone());
		}
	}
}

std::vector<const Scenario*> BotStrategist::ScenariosOf(const Unit& player) const
{
	std::vector<const Scenario*> found;
	for (const Player& entry : players)
	{
		if (entry.unit.Get() == &player)
		{
			for (const auto& scenario : entry.scenarios)
			{
				found.push_back(scenario.get());
			}
		}
	}
	return found;
}

void BotStrategist::Update(const std::vector<Unit*>& units)
{
	for (Player& entry : players)
	{
		Unit* player = entry.unit.Get();
		// A dead player's scenarios are passed over but keep their status. Bot entries are skipped
		// because scenarios are aimed at humans.
		if (player == nullptr || !IsAlive(*player) || player->UnitType() == Unit::UnitAssignmentType::BotPlayer)
		{
			continue;
		}
		for (const auto& scenario : entry.scenarios)
		{
			// Nothing here sets a status back to Awaiting, so a scenario that triggered or failed
			// its draw is finished for this player.
			if (scenario->status == ScenarioTriggerStatus::Awaiting)
			{
				TryTrigger(*scenario, *player, units);
			}
		}
	}
}

// Returns before the draw leave the scenario awaiting, so it is tried again on the next update.
// The goal is settled before the draw so that a lack of bots or nodes does not use up the chance.
void BotStrategist::TryTrigger(Scenario& scenario, Unit& player, const std::vector<Unit*>& units)
{
	if (!scenario.CheckTriggerConditions(player, units))
	{
		return;
	}
	const platform::math::Vector3 position = player.GetTransform().Position();
	Unit* bot = services.ClosestFreeBot(position, scenario.radius);
	if (bot == nullptr)
	{
		return;
	}
	platform::math::Vector3 goal = position;
	if (scenario.AimsAwayFromCrowd())
	{
		// Distance is measured from the bot, not the player, so the node found lies away from
		// where the bot stands now.
		const NavigationGraph::Node* node =
			services.Graph != nullptr ? services.Graph->FirstNodeFartherThan(bot->GetTransform().Position(), scenario.radius)
			                          : nullptr;
		if (node == nullptr)
		{
			platform::core::Log::Warning(std::string("BotStrategist: ") + scenario.Name() +
			                             " finds no graph node to escape to; skipped");
			return;
		}
		goal = node->point->GetTransform().Position();
	}
	// With probability 0.3 a draw of 0.25 goes on and one of 0.31 ends the scenario for this
	// player. Drawing anew each frame instead would make nearly any probability succeed in the
	// end.
	if (platform::core::GlobalRandom::Value() > scenario.probability)
	{
		scenario.status = ScenarioTriggerStatus::FailedToTrigger;
		return;
	}
	UnitAiBehaviour* tree = services.MakeTree(*bot, scenario.behaviourTreeOverride);
	if (tree == nullptr)
	{
		platform::core::Log::Warning(std::string("BotStrategist: no tree \"") + scenario.behaviourTreeOverride +
		                             "\" for " + scenario.Name() + "; skipped");
		return;
	}
	platform::core::Log::Info(std::string("triggered scenario ") + scenario.Name() + " for player: " +
	                          player.Object().Name() + ". Assignerd bot: " + bot->Object().Name());
	scenario.status = ScenarioTriggerStatus::Triggered;
	// The Target handle stays empty: the tree is given a place, fixed at this moment, and does not
	// follow the player through it.
	AITargetData target;
	target.LastTargetPosition = goal;
	tree->targetOverride = target;
	// Comes last so that the tree already has its goal when the bot takes it over.
	services.Override(*bot, *tree);
}

} // namespace Zarnok
