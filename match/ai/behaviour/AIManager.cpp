/*
 * Spreads the cost of thinking over frames on the client that runs the AI. Update asks the master
 * check, ticks a slice of the mob trees, then the current tree of each listed bot, and lets the
 * strategist run last, so an override it sets is first ticked on a later frame. Both lists hold
 * weak handles that are pruned before ticking. The strategist reaches back through callbacks to
 * find a free bot and to hand it a tree.
 */
#include "match/ai/behaviour/AIManager.h"

#include "match/ai/behaviour/IBotBrain.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <utility>

namespace Zarnok
{

void AIManager::Initialize(std::function<bool()> isMaster)
{
	isMasterClient = std::move(isMaster);
	initialized = true;
}

void AIManager::AddMob(UnitAiBehaviour& behaviour)
{
	const platform::core::Handle<UnitAiBehaviour> handle(behaviour);
	if (std::find(mobs.begin(), mobs.end(), handle) != mobs.end())
	{
		return;
	}
	behaviour.SetMode(platform::bt::UpdateMode::Manual);
	mobs.push_back(handle);
}

void AIManager::RemoveMob(const UnitAiBehaviour& behaviour)
{
	std::erase_if(mobs, [&](const auto& handle) { return handle.Get() == &behaviour; });
}

void AIManager::AddBot(Unit& unit, IBotBrain& brain)
{
	bots.push_back({unit, &brain});
}

void AIManager::Update()
{
	// Calling an empty std::function throws, so the callback is tested before it is asked.
	if (initialized && isMasterClient && isMasterClient())
	{
		TickBehaviours(platform::core::Time::FrameCount());
		if (strategist != nullptr)
		{
			strategist->Update(strategistUnits->Units());
		}
	}
}

void AIManager::EnableStrategist(const BotStrategistConfig& config, const UnitsManager& units,
                                 const NavigationGraph* graph,
                                 std::function<UnitAiBehaviour*(Unit& bot, const std::string& path)> makeTree)
{
	strategistUnits = &units;
	BotStrategist::Dependencies dependencies;
	dependencies.Graph = graph;
	dependencies.MakeTree = std::move(makeTree);
	// The callbacks capture this; the strategist that stores them is owned by this manager.
	dependencies.ClosestFreeBot = [this](platform::math::Vector3 position, float maxDistance)
	{ return GetClosestBot(position, maxDistance); };
	dependencies.Override = [this](Unit& bot, UnitAiBehaviour& tree)
	{
		for (const BotEntry& entry : bots)
		{
			if (entry.unit.Get() == &bot && entry.brain.IsAlive())
			{
				// From here the brain reports an override, so GetClosestBot passes this bot over
				// for later scenarios, even within the same strategist update.
				entry.brain->SetBehaviourOverride(tree);
			}
		}
	};
	strategist = std::make_unique<BotStrategist>(config, std::move(dependencies));
}

void AIManager::AddPlayer(Unit& player)
{
	if (strategist != nullptr)
	{
		strategist->AddPlayer(player);
	}
}

Unit* AIManager::GetClosestBot(platform::math::Vector3 position, float maxDistance) const
{
	Unit* closest = nullptr;
	// Starting at the limit with a strict comparison gives both rules at once: with maxDistance
	// 30, a bot at exactly 30 is refused, and of two bots at 12 the first listed wins.
	float best = maxDistance;
	for (const BotEntry& entry : bots)
	{
		Unit* unit = entry.unit.Get();
		const IBotBrain* brain = entry.brain.Get();
		if (unit == nullptr || brain == nullptr || unit->Vitality() == nullptr || unit->Vitality()->IsDead() ||
		    brain->HasBehaviourOverride())
		{
			continue;
		}
		const float distance = (unit->GetTransform().Position() - position).Magnitude();
		if (distance < best)
		{
			best = distance;
			closest = unit;
		}
	}
	return closest;
}

void AIManager::TickBehaviours(int frame)
{
	TickMobWindow(frame);
	TickBots();
}

void AIManager::TickMobWindow(int frame)
{
	std::erase_if(mobs, [](const auto& handle) { return !handle.IsAlive(); });
	const std::size_t count = mobs.size();
	if (count == 0)
	{
		return;
	}
	// The window is chosen before ticking, so a tree that removes another mob in its tick cannot shift it.
	std::vector<platform::core::Handle<UnitAiBehaviour>> window;
	// With 25 mobs, frame 3 starts at 30 % 25 = 5 and covers 5 to 14, frame 4 covers 15 to 24, and
	// frame 5 starts again at 0. With 4 mobs the loop stops after 4, so none is ticked twice.
	const std::size_t start = (static_cast<std::size_t>(std::max(frame, 0)) * MobTicksPerFrame) % count;
	for (std::size_t i = 0; i < std::min(count, MobTicksPerFrame); ++i)
	{
		window.push_back(mobs[(start + i) % count]);
	}
	for (const auto& handle : window)
	{
		UnitAiBehaviour* behaviour = handle.Get();
		if (behaviour != nullptr && behaviour->IsActiveAndEnabled())
		{
			Tick(*behaviour);
		}
	}
}

void AIManager::TickBots()
{
	std::erase_if(bots,
	              [](const BotEntry& bot)
	              {
					  const Unit* unit = bot.unit.Get();
					  return unit == nullptr || !bot.brain.IsAlive() || unit->Vitality() == nullptr ||
		                     unit->Vitality()->IsDead();
				  });
	// Copied: a bot's tree may end the raid of another bot in its tick.
	const std::vector<BotEntry> ticked = bots;
	for (const BotEntry& bot : ticked)
	{
		IBotBrain* brain = bot.brain.Get();
		UnitAiBehaviour* behaviour = brain != nullptr ? brain->CurrentBehaviour() : nullptr;
		if (behaviour != nullptr)
		{
			// Repeated on each tick because the current tree can change to an override that has
			// not been switched yet.
			behaviour->SetMode(platform::bt::UpdateMode::Manual);
			Tick(*behaviour);
		}
	}
}

void AIManager::Tick(UnitAiBehaviour& behaviour)
{
	platform::bt::BehaviorManager::Tick(behaviour);
	// Written after the tick, so during it the tree can still read when it was last updated.
	behaviour.lastBtUpdateTime = platform::core::Time::TimeSinceLevelLoad();
}

} // namespace Zarnok
