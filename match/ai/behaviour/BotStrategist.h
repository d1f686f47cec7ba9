#pragma once

#include "libs/utils/SingletonAsset.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zarnok
{

class NavigationGraph;
class Unit;
class UnitAiBehaviour;

enum class ScenarioTriggerStatus : uint8_t
{
	Awaiting = 0,
	FailedToTrigger = 1,
	Triggered = 2,
};

/// A situation of one human player in which the strategist sends the nearest free bot after them: when its
/// conditions hold and a bot is within radius, it triggers with probability (else fails for good), once.
class Scenario
{
public:
	virtual ~Scenario() = default;

	ScenarioTriggerStatus status = ScenarioTriggerStatus::Awaiting;
	/// Only enabled templates are copied to players.
	bool enabled = true;
	/// Chance, 0 to 1, that a trigger is acted on.
	float probability = 1.0f;
	/// Resource path of the tree the chosen bot switches to.
	std::string behaviourTreeOverride;
	/// Metres: the search radius for the bot (and, for the crowd, the counting radius and the escape distance).
	float radius = 20.0f;
	/// The player's kills at most.
	int32_t maxKillsToTrigger = 0;
	/// The player's health fraction (0 to 1) at least.
	float minHpPercentToTrigger = 0.0f;

	/// player is a human player's unit, units every unit of the raid.
	virtual bool CheckTriggerConditions(const Unit& player, const std::vector<Unit*>& units) const = 0;
	virtual std::unique_ptr<Scenario> Clone() const = 0;
	virtual const char* Name() const = 0;
	/// The bot goes to a place away from the crowd instead of the player.
	virtual bool AimsAwayFromCrowd() const { return false; }

protected:
	/// The kills and health conditions every scenario shares.
	bool PlayerQualifies(const Unit& player) const;
};

/// The player carries loot worth at least lootValue in the backpack.
class TooMuchLoot final : public Scenario
{
public:
	int32_t lootValue = 0;
	bool CheckTriggerConditions(const Unit& player, const std::vector<Unit*>& units) const override;
	std::unique_ptr<Scenario> Clone() const override { return std::make_unique<TooMuchLoot>(*this); }
	const char* Name() const override { return "TooMuchLoot"; }
};

/// The player stands in an extraction zone.
class Extraction final : public Scenario
{
public:
	bool CheckTriggerConditions(const Unit& player, const std::vector<Unit*>& units) const override;
	std::unique_ptr<Scenario> Clone() const override { return std::make_unique<Extraction>(*this); }
	const char* Name() const override { return "Extraction"; }
};

/// At least playersInRadiusToTrigger other units that are not mobs stand strictly within radius of the player;
/// the bot escapes to the first graph node farther than radius from itself.
class TooManyEnemies final : public Scenario
{
public:
	int32_t playersInRadiusToTrigger = 2;
	bool CheckTriggerConditions(const Unit& player, const std::vector<Unit*>& units) const override;
	std::unique_ptr<Scenario> Clone() const override { return std::make_unique<TooManyEnemies>(*this); }
	const char* Name() const override { return "TooManyEnemies"; }
	bool AimsAwayFromCrowd() const override { return true; }
};

/// At most botsLeftToTrigger bots are left in the raid.
class LastBotStanding final : public Scenario
{
public:
	int32_t botsLeftToTrigger = 1;
	bool CheckTriggerConditions(const Unit& player, const std::vector<Unit*>& units) const override;
	std::unique_ptr<Scenario> Clone() const override { return std::make_unique<LastBotStanding>(*this); }
	const char* Name() const override { return "LastBotStanding"; }
};

/// The four scenario templates of a raid (the configuration asset "Configs/BotStrategistConfig").
class BotStrategistConfig final : public SingletonAsset<BotStrategistConfig>
{
public:
	bool enableStrategist = true;
	TooMuchLoot tooMuchLoot;
	Extraction extraction;
	TooManyEnemies tooManyEnemies;
	LastBotStanding lastBotStanding;

	/// Registers the asset and its records as document types (once; later calls do nothing).
	static void RegisterTypes();
};

/// Watches the scenarios of every human player on the master client and, when one triggers, gives the nearest bot
/// without an override a scenario tree aimed at the player (or at a place away from the crowd). A scenario whose
/// tree cannot be made or that finds no escape node is skipped with a log line and stays Awaiting. Main thread only.
class BotStrategist
{
public:
	struct Dependencies
	{
		/// The map's graph; none: crowd scenarios find no escape node.
		const NavigationGraph* Graph = nullptr;
		/// Makes the override tree of path on the bot; nullptr when it cannot.
		std::function<UnitAiBehaviour*(Unit& bot, const std::string& path)> MakeTree;
		/// The free bot nearest to a point strictly within a distance; nullptr when none.
		std::function<Unit*(platform::math::Vector3 position, float maxDistance)> ClosestFreeBot;
		/// Sets the override on the bot's brain.
		std::function<void(Unit& bot, UnitAiBehaviour& tree)> Override;
	};

	/// Keeps its own copies of config's templates.
	BotStrategist(const BotStrategistConfig& config, Dependencies dependencies);

	/// A human player joins: copies of the enabled templates, in order.
	void AddPlayer(Unit& player);
	/// One pass over every living player's scenarios; units is every unit of the raid.
	void Update(const std::vector<Unit*>& units);

	/// The player's scenarios; empty for a unit that is no player here.
	std::vector<const Scenario*> ScenariosOf(const Unit& player) const;

private:
	struct Player
	{
		platform::core::Handle<Unit> unit;
		std::vector<std::unique_ptr<Scenario>> scenarios;
	};

	void TryTrigger(Scenario& scenario, Unit& player, const std::vector<Unit*>& units);

	std::vector<std::unique_ptr<Scenario>> templates;
	Dependencies services;
	std::vector<Player> players;
};

} // namespace Zarnok
