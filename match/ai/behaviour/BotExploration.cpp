/*
 * Keeps a bot's memory of its walk through the navigation graph and chooses where it goes next.
 * Nodes are remembered by address, so the graph has to stay in place while they are in use. A scan
 * around a node feeds the containers to inspect, and these move to the inspected list when they
 * are done or given up. Later scans check both lists, which keeps a container from being offered
 * again.
 */
#include "match/ai/behaviour/BotExploration.h"

#include "libs/utils/LayerInfo.h"
#include "match/ai/behaviour/WeightedPick.h"
#include "match/world/Lootable.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <limits>

namespace Zarnok
{
namespace
{

using platform::math::Vector3;

// Handles are compared by the object they lead to, so one whose container was destroyed matches
// nothing.
bool Holds(const std::vector<platform::core::Handle<Lootable>>& stashes, const Lootable& stash)
{
	return std::any_of(stashes.begin(), stashes.end(),
	                   [&](const platform::core::Handle<Lootable>& known) { return known.Get() == &stash; });
}

} // namespace

bool BotExploration::IsExplored(const Node& node) const
{
	return std::find(exploredNodes.begin(), exploredNodes.end(), &node) != exploredNodes.end();
}

void BotExploration::MarkExplored(const Node& node)
{
	if (!IsExplored(node))
	{
		exploredNodes.push_back(&node);
	}
}

const BotExploration::Node* BotExploration::SelectConnectedExploringNode(const NavigationGraph& graph,
                                                                          const Node& origin,
                                                                          platform::core::Random& random) const
{
	const std::vector<const Node*> neighbours = graph.GetConnectedNodes(origin);
	std::vector<const Node*> unexplored;
	std::copy_if(neighbours.begin(), neighbours.end(), std::back_inserter(unexplored),
	             [this](const Node* node) { return !IsExplored(*node); });
	// Explored neighbours take part only when no unexplored one is left: with A explored and B and
	// C not, the draw is between B and C. This lets a bot walk back out of a dead end. The result
	// points into one of the local lists, so the node pointer is copied out before returning.
	const Node* const* pick =
		PickByWeight(unexplored.empty() ? neighbours : unexplored, [](const Node* node) { return node->weight; }, random);
	return pick != nullptr ? *pick : nullptr;
}

const BotExploration::Node* BotExploration::TryGetNearestUnexploredNode(const NavigationGraph& graph,
                                                                         Vector3 position) const
{
	const Node* nearest = nullptr;
	float best = std::numeric_limits<float>::infinity();
	for (const Node& node : graph.nodes)
	{
		const platform::core::SceneObject* point = node.point.Get();
		// A node whose scene point is gone has no position to measure and cannot be chosen.
		if (point == nullptr || IsExplored(node))
		{
			continue;
		}
		const float distance = Vector3::Distance(point->GetTransform().Position(), position);
		if (distance < best)
		{
			best = distance;
			nearest = &node;
		}
	}
	return nearest;
}

void BotExploration::ScanForLoot(const Node& node)
{
	const platform::core::SceneObject* point = node.point.Get();
	if (point == nullptr)
	{
		return;
	}
	using platform::physics::Physics;
	const Vector3 centre = point->GetTransform().Position();
	const uint32_t mask = LayerInfo::Interactables().mask;
	const auto triggers = platform::physics::QueryTriggerInteraction::Collide;
	const int count = node.shape == NavigationGraph::NodeShape::Box
	                      ? Physics::OverlapBoxNonAlloc(centre, node.boxSize * 0.2f, mask, triggers, collisionCastBuffer)
	                      : Physics::OverlapSphereNonAlloc(centre, node.sphereRadius, mask, triggers,
	                                                       collisionCastBuffer);
	// Only the first count entries belong to this query; those behind them may be left over from
	// an earlier scan.
	for (int i = 0; i < count; ++i)
	{
		Lootable* stash = collisionCastBuffer[static_cast<std::size_t>(i)]->GetComponent<Lootable>();
		// Testing the pending list as well also covers a container met twice in one scan through
		// several colliders.
		if (stash != nullptr && !Holds(inspectedStashes, *stash) && !Holds(uninspectedStashes, *stash))
		{
			uninspectedStashes.emplace_back(*stash);
		}
	}
}

void BotExploration::MarkInspected(const Lootable& stash)
{
	const auto found = std::find_if(uninspectedStashes.begin(), uninspectedStashes.end(),
	                                [&](const platform::core::Handle<Lootable>& known) { return known.Get() == &stash; });
	if (found != uninspectedStashes.end())
	{
		// Copied before the erase, which invalidates the iterator.
		inspectedStashes.push_back(*found);
		uninspectedStashes.erase(found);
	}
}

void BotExploration::AbandonUninspected()
{
	// Given-up containers count as inspected, so the next scan of the same node does not bring
	// them back.
	inspectedStashes.insert(inspectedStashes.end(), uninspectedStashes.begin(), uninspectedStashes.end());
	uninspectedStashes.clear();
}

} // namespace Zarnok
