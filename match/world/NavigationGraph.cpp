/*
 * Answers destination queries over the placed nodes and connections. Both neighbour queries go
 * through VisitNeighbours, which finds the object at a connection's far end and then scans the
 * nodes for it, so they list the same neighbours in the same order. The returned pointers point
 * into the nodes vector and dangle once it reallocates or is destroyed.
 */
#include "match/world/NavigationGraph.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <limits>

namespace Zarnok
{

namespace
{

/// Calls visit with each neighbour of origin in the graph's order until it returns false.
template <class Visit>
void VisitNeighbours(const NavigationGraph& graph, const NavigationGraph::Node& origin, Visit&& visit)
{
	for (const NavigationGraph::Connection& connection : graph.connections)
	{
		const platform::core::SceneObject* other = connection.TryGetOther(origin.point.Get());
		if (other == nullptr)
		{
			continue;
		}
		for (const NavigationGraph::Node& node : graph.nodes)
		{
			// Comparing addresses keeps origin out even if a connection joins its point to itself;
			// visit comes last, so it sees matching nodes only.
			if (&node != &origin && node.point.Get() == other && !visit(node))
			{
				return;
			}
		}
	}
}

} // namespace

const platform::core::SceneObject* NavigationGraph::Connection::TryGetOther(const platform::core::SceneObject* point) const
{
	// Without this check a null point would equal an end whose object is gone, and the opposite
	// end would pass for a neighbour.
	if (point == nullptr)
	{
		return nullptr;
	}
	if (point == pointA.Get())
	{
		return pointB.Get();
	}
	return point == pointB.Get() ? pointA.Get() : nullptr;
}

const NavigationGraph::Node* NavigationGraph::GetNearestNode(platform::math::Vector3 worldPosition) const
{
	const Node* nearest = nullptr;
	float best = std::numeric_limits<float>::infinity();
	for (const Node& node : nodes)
	{
		const platform::core::SceneObject* point = node.point.Get();
		if (point == nullptr)
		{
			continue;
		}
		const float distance = (point->GetTransform().Position() - worldPosition).Magnitude();
		// The strict comparison keeps the earlier node on a tie: distances 4, 2, 2 pick the second
		// node.
		if (distance < best)
		{
			best = distance;
			nearest = &node;
		}
	}
	return nearest;
}

std::vector<const NavigationGraph::Node*> NavigationGraph::GetConnectedNodes(const Node& origin) const
{
	std::vector<const Node*> neighbours;
	neighbours.reserve(4);
	VisitNeighbours(*this, origin,
	                [&neighbours](const Node& node)
	                {
		                neighbours.push_back(&node);
		                return true;
	                });
	return neighbours;
}

std::size_t NavigationGraph::GetConnectedNodesNonAlloc(const Node& origin, std::span<const Node*> results) const
{
	std::size_t written = 0;
	// An empty span has to leave here, because the visitor writes first and tests for room
	// afterwards.
	if (results.empty())
	{
		return 0;
	}
	VisitNeighbours(*this, origin,
	                [&](const Node& node)
	                {
		                results[written++] = &node;
		                // With room for two, the first write gives 1 < 2 and goes on, the second
		                // gives 2 < 2 and stops the walk.
		                return written < results.size();
	                });
	return written;
}

const NavigationGraph::Node* NavigationGraph::FirstNodeFartherThan(platform::math::Vector3 position, float distance) const
{
	for (const Node& node : nodes)
	{
		const platform::core::SceneObject* point = node.point.Get();
		if (point != nullptr && (point->GetTransform().Position() - position).Magnitude() > distance)
		{
			return &node;
		}
	}
	return nullptr;
}

} // namespace Zarnok
