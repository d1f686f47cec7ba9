/*
 * Lets a bot roam the navigation graph and collect loot on the way. The tasks share their state
 * through the owner's BotExploration: Explore sets exploringTargetNode, WaitExplore takes its
 * waiting time from that node, ScanNodeForLoot can scan it, and Loot works through
 * uninspectedStashes. WaitExplore and a scan with the Last option therefore depend on an earlier
 * Explore. Walking is only requested here, by writing movementData, and an action that needs more
 * time returns Running and continues at the next update.
 */
#include "match/ai/behaviour/ExploreTasks.h"

#include "match/world/Lootable.h"
#include "match/world/LootingManager.h"
#include "match/world/NavigationGraph.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;

} // namespace

void Explore::OnStart()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	const NavigationGraph* graph = brain != nullptr ? brain->Graph() : nullptr;
	if (graph == nullptr || unit == nullptr)
	{
		return;
	}
	BotExploration& exploration = brain->exploration;
	const BotExploration::Node* origin = exploration.exploringTargetNode;
	// The previous target is the origin of the next hop even if the walk to it was cut short,
	// since OnEnd leaves it set.
	exploration.exploringTargetNode = origin != nullptr
	                                      ? exploration.SelectConnectedExploringNode(*graph, *origin, brain->random)
	                                      : exploration.TryGetNearestUnexploredNode(*graph, unit->position);
}

TaskStatus Explore::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	const BotExploration::Node* node = brain != nullptr ? brain->exploration.exploringTargetNode : nullptr;
	const platform::core::SceneObject* point = node != nullptr ? node->point.Get() : nullptr;
	if (unit == nullptr || point == nullptr)
	{
		return TaskStatus::Failure;
	}
	const platform::math::Vector3 where = point->GetTransform().Position();
	// The arrival radius has a floor of 1 m: a node of size 0.4 counts as reached at 1 m, one of
	// size 3 at 3 m.
	if (platform::math::Vector3::Distance(unit->position, where) > std::max(node->GetSize(), 1.0f))
	{
		AIMovementData& movement = brain->movementData;
		movement.TargetPoint = where;
		movement.StopDistance = 0.1f;
		movement.Gaz = gaz;
		movement.LookInMooveDirection = true;
		return TaskStatus::Running;
	}
	brain->exploration.MarkExplored(*node);
	return TaskStatus::Success;
}

void Explore::OnEnd()
{
	if (UnitAiBehaviour* brain = UnitOwner())
	{
		brain->movementData.Clear();
	}
}

void WaitExplore::OnStart()
{
	UnitAiBehaviour* brain = UnitOwner();
	const BotExploration::Node* node = brain != nullptr ? brain->exploration.exploringTargetNode : nullptr;
	// Without a node the timer is 0, so the first update already succeeds.
	timer = node != nullptr ? brain->random.Range(node->exploringTimeSpan.x, node->exploringTimeSpan.y) : 0.0f;
}

TaskStatus WaitExplore::OnUpdate()
{
	timer -= platform::core::Time::DeltaTime();
	return timer > 0.0f ? TaskStatus::Running : TaskStatus::Success;
}

TaskStatus ScanNodeForLoot::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	const Unit* unit = OwnerUnit();
	if (brain == nullptr || unit == nullptr)
	{
		return TaskStatus::Failure;
	}
	const BotExploration::Node* node = nullptr;
	switch (static_cast<ScanNodeForLootOption>(targetOption))
	{
		case ScanNodeForLootOption::Nearest:
			node = brain->Graph() != nullptr ? brain->Graph()->GetNearestNode(unit->position) : nullptr;
			break;
		case ScanNodeForLootOption::Last:
			node = brain->exploration.exploringTargetNode;
			break;
		default:
			throw std::invalid_argument("ScanNodeForLoot: target option " + std::to_string(targetOption) +
			                            " is not handled");
	}
	if (node == nullptr)
	{
		return TaskStatus::Failure;
	}
	brain->exploration.ScanForLoot(*node);
	return TaskStatus::Success;
}

TaskStatus Loot::OnUpdate()
{
	UnitAiBehaviour* brain = UnitOwner();
	Unit* unit = OwnerUnit();
	if (brain == nullptr || unit == nullptr)
	{
		return TaskStatus::Failure;
	}
	BotExploration& exploration = brain->exploration;
	// Purging comes first so that an empty list really means done and the handle taken from
	// front() below can be dereferenced.
	std::erase_if(exploration.uninspectedStashes,
	              [](const platform::core::Handle<Lootable>& stash) { return stash.Get() == nullptr; });
	if (exploration.uninspectedStashes.empty())
	{
		return TaskStatus::Success;
	}
	LootingManager* looting = brain->Looting();
	if (looting == nullptr)
	{
		return TaskStatus::Failure;
	}
	// The target is kept between updates, so the bot stays with one container until it is finished
	// or gone.
	if (exploration.targetStash.Get() == nullptr)
	{
		exploration.targetStash = exploration.uninspectedStashes.front();
	}
	Lootable& stash = *exploration.targetStash.Get();
	AIMovementData& movement = brain->movementData;
	const platform::math::Vector3 where = stash.GetTransform().Position();
	// Inspection time counts only within 1 m; a bot that is farther away starts again from zero.
	if (platform::math::Vector3::Distance(unit->position, where) > 1.0f)
	{
		movement.TargetPoint = where;
		movement.StopDistance = 0.1f;
		movement.Gaz = 1.0f;
		exploration.inspectionTimer = 0.0f;
		return TaskStatus::Running;
	}
	movement.TargetPoint.reset();
	movement.Gaz = 0.0f;
	// The timer grows by the time since lastBtUpdateTime, not by the frame time. With an
	// inspection time of 3 and steps of 0.5 it reaches 3 after six updates, and the seventh goes
	// on to the pickup.
	if (stash.LocalInspectionState() != Lootable::InspectionState::Inspected &&
	    exploration.inspectionTimer < static_cast<float>(stash.inspectionTime))
	{
		exploration.inspectionTimer += platform::core::Time::TimeSinceLevelLoad() - brain->lastBtUpdateTime;
		return TaskStatus::Running;
	}
	looting->FinishInspection(stash, *unit);
	brain->PickupItems(stash.StorageId());
	exploration.MarkInspected(stash);
	// With the target cleared, the next update chooses again from what the list still holds.
	exploration.targetStash = nullptr;
	// The tree's own generator: a per-peer draw must not shift the match's seeded one.
	const float chance = std::clamp(exploration.abandonRemainingLootChance, 0.0f, 1.0f);
	// The draw stays below 1, so a chance of 1 always abandons the rest and 0 never does; at 0.25
	// a draw of 0.1 abandons and 0.6 does not. When no container is left, nothing is drawn.
	if (!exploration.uninspectedStashes.empty() && brain->random.Range(0.0f, 0.99f) < chance)
	{
		exploration.AbandonUninspected();
	}
	return exploration.uninspectedStashes.empty() ? TaskStatus::Success : TaskStatus::Running;
}

} // namespace Zarnok
