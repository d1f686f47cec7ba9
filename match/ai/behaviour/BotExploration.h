#pragma once

#include "match/world/NavigationGraph.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <array>
#include <vector>

namespace platform::core
{
class Random;
}

namespace platform::physics
{
class Collider;
}

namespace Zarnok
{

class Lootable;

/// A bot's walk over the map's navigation graph: the nodes it explored, the node it goes to, and the loot
/// containers found around nodes, to inspect and inspected. Main thread only.
class BotExploration
{
public:
	using Node = NavigationGraph::Node;

	/// Most colliders one loot scan takes.
	static constexpr int CollisionCastBufferCapacity = 32;

	std::vector<const Node*> exploredNodes;
	const Node* exploringTargetNode = nullptr;
	std::vector<platform::core::Handle<Lootable>> uninspectedStashes;
	std::vector<platform::core::Handle<Lootable>> inspectedStashes;
	/// The container the bot goes to or inspects now; none between containers.
	platform::core::Handle<Lootable> targetStash;
	/// Seconds the bot has inspected targetStash.
	float inspectionTimer = 0.0f;
	/// The chance that a bot leaves the rest of a node's containers once it looted one.
	float abandonRemainingLootChance = 0.5f;

	bool IsExplored(const Node& node) const;
	/// Adds node to the explored ones unless it is there.
	void MarkExplored(const Node& node);
	void ForgetExploredNodes() { exploredNodes.clear(); }

	/// A neighbour of origin by weighted pick (node weights, drawn from random): among the unexplored ones, or
	/// among all when every neighbour was explored; nullptr when origin has none.
	const Node* SelectConnectedExploringNode(const NavigationGraph& graph, const Node& origin,
	                                         platform::core::Random& random) const;
	/// The unexplored node nearest to position, the first of equals; nullptr when every node was explored.
	const Node* TryGetNearestUnexploredNode(const NavigationGraph& graph, platform::math::Vector3 position) const;
	/// Appends the loot containers around node (a box of 0.2 x its size, or its sphere) on the Interactables layer
	/// that are neither to inspect nor inspected, in query order.
	void ScanForLoot(const Node& node);
	/// Moves the first container of uninspectedStashes that is stash to inspectedStashes.
	void MarkInspected(const Lootable& stash);
	/// Moves every container still to inspect to inspectedStashes.
	void AbandonUninspected();

private:
	std::array<platform::physics::Collider*, CollisionCastBufferCapacity> collisionCastBuffer{};
};

} // namespace Zarnok
