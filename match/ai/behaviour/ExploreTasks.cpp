#include "match/ai/behaviour/ExploreTasks.h"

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

void ClearMovement(AIMovementData& movement)
{
	movement.TargetPoint.reset();
	movement.Gaz = 0.0f;
	movement.LookInMooveDirection = false;
}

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
		ClearMovement(brain->movementData);
	}
}

void WaitExplore::OnStart()
{
	UnitAiBehaviour* brain = UnitOwner();
	const BotExploration::Node* node = brain != nullptr ? brain->exploration.exploringTargetNode : nullptr;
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

} // namespace Zarnok
