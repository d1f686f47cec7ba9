/*
 * Checks the lookups of a navigation graph: nearest node, connected nodes and first node beyond a
 * distance. Each test adds nodes, some also connect them by index, and the returned pointers are
 * compared with the graph's own elements. Order is part of the expected result, since ties and
 * escape points go to the earlier node and neighbours follow the list of connections.
 */
#include "match/world/NavigationGraph.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Vector3;
using Node = NavigationGraph::Node;

/// A graph over points made in the engine: node i sits on point i.
class NavigationGraphTest : public testing::Test
{
protected:
	SceneObject& Point(Vector3 position)
	{
		SceneObject& point = SceneObject::Create("Point");
		point.GetTransform().SetPosition(position);
		return point;
	}
	void AddNodes(const std::vector<Vector3>& positions)
	{
		for (const Vector3& position : positions)
		{
			points.push_back(&Point(position));
			graph.nodes.push_back({});
			graph.nodes.back().point = *points.back();
		}
	}
	void Connect(size_t a, size_t b) { graph.connections.push_back({*points[a], *points[b], -1.0f}); }
	// The pointer goes into the nodes vector, so it is taken only after all nodes are added; a
	// later push_back may move them.
	const Node* At(size_t index) const { return &graph.nodes[index]; }

	platform::core::HeadlessApp app;
	NavigationGraph& graph = platform::core::SceneObject::Create("Graph").AddComponent<NavigationGraph>();
	std::vector<SceneObject*> points;
};

TEST_F(NavigationGraphTest, TheNearestNodeIsTheFirstAmongEquals)
{
	EXPECT_EQ(graph.GetNearestNode({}), nullptr) << "an empty graph";
	AddNodes({{10, 0, 0}, {-4, 0, 0}, {4, 0, 0}, {0, 3, 0}});
	EXPECT_EQ(graph.GetNearestNode({0, 0, 0}), At(3));
	// From here nodes 1 and 2 are both 5 away (a 3-4-5 triangle) and node 3 is 6 away.
	EXPECT_EQ(graph.GetNearestNode({0, -3, 0}), At(1)) << "-4 and 4 are equally near: the earlier node";
	EXPECT_EQ(graph.GetNearestNode({9, 0, 0}), At(0));
}

TEST_F(NavigationGraphTest, NeighboursFollowTheConnectionsInOrderBothWays)
{
	AddNodes({{0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {5, 0, 5}});
	EXPECT_TRUE(graph.GetConnectedNodes(*At(0)).empty()) << "no connections";
	Connect(2, 0);
	Connect(0, 1);
	Connect(0, 0); // both ends on the origin: the origin is not its own neighbour
	Connect(3, 0);
	Connect(1, 0); // a second connection lists the neighbour again
	EXPECT_EQ(graph.GetConnectedNodes(*At(0)), (std::vector<const Node*>{At(2), At(1), At(3), At(1)}));
	EXPECT_EQ(graph.GetConnectedNodes(*At(1)), (std::vector<const Node*>{At(0), At(0)}));
	EXPECT_TRUE(graph.GetConnectedNodes(*At(3)).size() == 1 && graph.GetConnectedNodes(*At(3))[0] == At(0));

	// The return value is the number written, limited by the array: node 0 has four entries, so
	// two places give 2, eight give 4 and none give 0.
	std::array<const Node*, 2> two{};
	EXPECT_EQ(graph.GetConnectedNodesNonAlloc(*At(0), two), 2u);
	EXPECT_EQ(two, (std::array<const Node*, 2>{At(2), At(1)})) << "the first two, nothing beyond the array";
	std::array<const Node*, 8> many{};
	EXPECT_EQ(graph.GetConnectedNodesNonAlloc(*At(0), many), 4u);
	EXPECT_EQ(graph.GetConnectedNodesNonAlloc(*At(0), std::span<const Node*>{}), 0u);
}

TEST_F(NavigationGraphTest, NodesSharingAPointAreBothNeighbours)
{
	// Connections name points, not nodes, so one connection to points[1] reaches both nodes that
	// sit on it.
	AddNodes({{0, 0, 0}, {5, 0, 0}});
	graph.nodes.push_back({});
	graph.nodes.back().point = *points[1];
	graph.nodes.back().shape = NavigationGraph::NodeShape::Box;
	graph.nodes.back().boxSize = {3, 1, 2};
	Connect(0, 1);
	EXPECT_EQ(graph.GetConnectedNodes(*At(0)), (std::vector<const Node*>{At(1), At(2)}));
	EXPECT_EQ(At(2)->GetSize(), 3.0f);
	EXPECT_EQ(At(0)->GetSize(), 5.0f) << "a sphere's radius";
}

TEST_F(NavigationGraphTest, TheFirstNodeStrictlyFartherThanADistanceIsAnEscapePoint)
{
	AddNodes({{2, 0, 0}, {10, 0, 0}, {20, 0, 0}});
	EXPECT_EQ(graph.FirstNodeFartherThan({0, 0, 0}, 10.0f), At(2)) << "10 m is not farther than 10 m";
	// Nodes are tried in list order: node 0 at 2 m is the answer, although the others are also
	// farther than 1 m.
	EXPECT_EQ(graph.FirstNodeFartherThan({0, 0, 0}, 1.0f), At(0));
	EXPECT_EQ(graph.FirstNodeFartherThan({0, 0, 0}, 30.0f), nullptr);
}

} // namespace
} // namespace Zarnok
