/*
 * Ticks the explore, wait and scan tasks of a bot on a small hand-made graph. Run puts a task into
 * the tree, Tick advances it, and the tests move the bot by writing its position. The tasks work
 * together through the tree's exploration record: Explore chooses the target node and lists the
 * explored ones, while waiting and scanning start from that node. AbortAll is used where a task
 * has to start afresh after a test changes the record by hand.
 */
#include "libs/utils/LayerInfo.h"
#include "match/ai/behaviour/ExploreTasks.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/world/Lootable.h"
#include "match/world/NavigationGraph.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "tests/match/ai/behaviour/TreeTaskTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;
using platform::core::SceneObject;
using platform::math::Vector3;
using Node = NavigationGraph::Node;

/// A bot at the origin with a manual tree on a graph: a hub 10 m ahead joined to a node on each side, and a lone
/// node far away.
class ExploreTasksTest : public AiTest::TreeTaskTest
{
protected:
	ExploreTasksTest()
		: TreeTaskTest("Bot")
		, graph(SceneObject::Create("Graph").AddComponent<NavigationGraph>())
	{
		self.forward = {0, 0, 1};
		tree.SetPlaces(&graph, nullptr);
		// All nodes are added before any connection, since Connect looks their points up by index.
		AddNode({0, 0, 10});
		AddNode({10, 0, 10});
		AddNode({-10, 0, 10});
		AddNode({0, 0, 40});
		Connect(Hub, Right);
		Connect(Hub, Left);
	}

	// These follow the order of the AddNode calls in the constructor and have to change with it.
	static constexpr std::size_t Hub = 0, Right = 1, Left = 2, Lone = 3;

	void AddNode(Vector3 at)
	{
		SceneObject& point = SceneObject::Create("Node");
		point.GetTransform().SetPosition(at);
		Node node;
		node.point = point;
		// Serves both as the distance at which the bot counts as arrived and as the area scanned
		// for loot.
		node.sphereRadius = 2.0f;
		// Equal ends leave no room for chance: the wait at a node is one second.
		node.exploringTimeSpan = {1.0f, 1.0f};
		graph.nodes.push_back(node);
	}
	void Connect(std::size_t a, std::size_t b)
	{
		graph.connections.push_back({graph.nodes[a].point, graph.nodes[b].point, -1.0f});
	}
	// The pointer goes into the vector and is compared by address, so no node may be added once
	// one has been handed out.
	const Node* NodeAt(std::size_t index) const { return &graph.nodes[index]; }
	// A scan depends on the layer and on the collider. The collider reaches 0.3 m from the centre,
	// so stashes meant to be missed stand more than that outside the area.
	static Lootable& MakeStash(Vector3 at, int layer)
	{
		SceneObject& object = SceneObject::Create("Stash");
		object.SetLayer(layer);
		object.GetTransform().SetPosition(at);
		object.AddComponent<platform::physics::SphereCollider>().SetRadius(0.3f);
		return object.AddComponent<Lootable>();
	}
	NavigationGraph& graph;
};

TEST_F(ExploreTasksTest, ExploreWalksToTheNearestUnexploredNodeThenAlongItsConnections)
{
	auto task = std::make_unique<Explore>();
	task->gaz = 0.7f;
	Run(std::move(task));
	BotExploration& exploration = tree.exploration;
	// The hub is 10 m away, the side nodes about 14 m and the lone node 40 m.
	EXPECT_EQ(Tick(), TaskStatus::Running);
	EXPECT_EQ(exploration.exploringTargetNode, NodeAt(Hub)) << "the nearest at the first start";
	EXPECT_EQ(tree.movementData.TargetPoint, Vector3(0, 0, 10));
	EXPECT_EQ(tree.movementData.StopDistance, 0.1f);
	EXPECT_EQ(tree.movementData.Gaz, 0.7f);
	EXPECT_TRUE(tree.movementData.LookInMooveDirection);

	// This is 2.1 m from the hub, just outside its 2 m; the next position is 1.5 m away and counts
	// as arrival.
	self.position = {0, 0, 7.9f};
	EXPECT_EQ(Tick(), TaskStatus::Running) << "farther than the node's 2 m";
	self.position = {0, 0, 8.5f};
	EXPECT_EQ(Tick(), TaskStatus::Success);
	EXPECT_EQ(exploration.exploredNodes, std::vector<const Node*>{NodeAt(Hub)});
	EXPECT_FALSE(tree.movementData.TargetPoint.has_value()) << "the request is cleared when the task ends";
	EXPECT_EQ(tree.movementData.Gaz, 0.0f);

	// With one side marked by hand, the weighted choice among the hub's neighbours has a single
	// candidate.
	exploration.MarkExplored(*NodeAt(Right));
	EXPECT_EQ(Tick(), TaskStatus::Running);
	EXPECT_EQ(exploration.exploringTargetNode, NodeAt(Left)) << "the one neighbour not explored";
	self.position = {-10, 0, 10};
	EXPECT_EQ(Tick(), TaskStatus::Success);
	EXPECT_EQ(exploration.exploredNodes.size(), 3u);
	EXPECT_EQ(exploration.TryGetNearestUnexploredNode(graph, self.position), NodeAt(Lone));

	// The left node's only neighbour is the hub, which is already explored. Explore goes back
	// there rather than to the unexplored lone node, which has no connection.
	EXPECT_EQ(Tick(), TaskStatus::Running);
	EXPECT_EQ(exploration.exploringTargetNode, NodeAt(Hub)) << "every neighbour explored: among them";

	exploration.exploringTargetNode = NodeAt(Lone);
	// The task is still running towards the hub; the abort makes it start again from the node just
	// set.
	tree.AbortAll();
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "a node without connections leads nowhere";
	EXPECT_EQ(exploration.exploringTargetNode, nullptr);

	// The record is emptied first, so the failure below can only come from the lack of a graph.
	exploration.ForgetExploredNodes();
	EXPECT_TRUE(exploration.exploredNodes.empty());
	tree.SetPlaces(nullptr, nullptr);
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "a map without a graph";
}

TEST_F(ExploreTasksTest, NeighboursArePickedByWeightAndTheNearestOfEqualsIsTheFirst)
{
	// The share of the right node is 2 / 2.1, about 95 %, or some 381 of 400 picks. The bound of
	// 340 leaves room for chance.
	graph.nodes[Right].weight = 2.0f;
	graph.nodes[Left].weight = 0.1f;
	int right = 0;
	for (int pick = 0; pick < 400; ++pick)
	{
		const Node* chosen = tree.exploration.SelectConnectedExploringNode(graph, *NodeAt(Hub), tree.random);
		ASSERT_TRUE(chosen == NodeAt(Right) || chosen == NodeAt(Left));
		right += chosen == NodeAt(Right) ? 1 : 0;
	}
	EXPECT_GT(right, 340) << "about 95 % of the picks";
	EXPECT_LT(right, 400) << "the light node is picked too";

	self.position = {0, 0, 10};
	EXPECT_EQ(tree.exploration.TryGetNearestUnexploredNode(graph, self.position), NodeAt(Hub));
	tree.exploration.MarkExplored(*NodeAt(Hub));
	tree.exploration.MarkExplored(*NodeAt(Hub));
	EXPECT_EQ(tree.exploration.exploredNodes.size(), 1u) << "a node is listed once";
	// Both side nodes are 10 m from the bot, and the right one wins because it comes first in the
	// list.
	EXPECT_EQ(tree.exploration.TryGetNearestUnexploredNode(graph, self.position), NodeAt(Right))
		<< "the two side nodes are equally near";
	for (const Node& node : graph.nodes)
	{
		tree.exploration.MarkExplored(node);
	}
	EXPECT_EQ(tree.exploration.TryGetNearestUnexploredNode(graph, self.position), nullptr);
}

TEST_F(ExploreTasksTest, WaitExploreLingersForTheNodesTimeOrNotAtAllWithoutANode)
{
	Run(std::make_unique<WaitExplore>());
	EXPECT_EQ(Tick(), TaskStatus::Success) << "no node";

	tree.exploration.exploringTargetNode = NodeAt(Hub);
	// The task has already ended without a node; the abort makes sure it starts anew and reads the
	// node set above.
	tree.AbortAll();
	for (int tick = 0; tick < 3; ++tick)
	{
		EXPECT_EQ(Tick(), TaskStatus::Running);
	}
	// The node's time is one second, which is still running after three ticks and is used up by
	// the fourth.
	EXPECT_EQ(Tick(), TaskStatus::Success) << "one second of ticks";
}

TEST_F(ExploreTasksTest, ScanningANodeListsTheNewStashesInsideItsArea)
{
	const int interactables = LayerInfo::Interactables().index;
	Lootable& near = MakeStash({1, 0, 10}, interactables);
	Lootable& inspected = MakeStash({-1, 0, 10}, interactables);
	// Stands 3 m from the hub, so even its near edge at 2.7 m is outside the 2 m sphere. The next
	// stash is inside but on a layer that isn't scanned.
	MakeStash({0, 0, 13}, interactables);
	MakeStash({0, 0, 11}, LayerInfo::Terrain().index);
	tree.exploration.inspectedStashes.emplace_back(inspected);

	auto task = std::make_unique<ScanNodeForLoot>();
	task->targetOption = static_cast<int>(ScanNodeForLootOption::Last);
	// The tree owns the task from here on, and the reference lets the test change its option
	// between ticks.
	ScanNodeForLoot& scan = Run(std::move(task));
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "no node explored";

	// The Last option scans the node held as the exploring target, which was empty at the first
	// tick.
	tree.exploration.exploringTargetNode = NodeAt(Hub);
	EXPECT_EQ(Tick(), TaskStatus::Success);
	ASSERT_EQ(tree.exploration.uninspectedStashes.size(), 1u) << "only the new one inside the 2 m sphere";
	EXPECT_EQ(tree.exploration.uninspectedStashes[0].Get(), &near);
	EXPECT_EQ(Tick(), TaskStatus::Success);
	EXPECT_EQ(tree.exploration.uninspectedStashes.size(), 1u) << "listed once";

	// A box node scans 0.2 of its size each way: 1 m for a 5 m box.
	graph.nodes[Right].shape = NavigationGraph::NodeShape::Box;
	// Its centre is 0.5 m from the node's, inside the 1 m reach. The next stash is 1.6 m off, with
	// its near edge at 1.3 m, and is missed.
	Lootable& inBox = MakeStash({10.5f, 0, 10}, interactables);
	MakeStash({11.6f, 0, 10}, interactables);
	scan.targetOption = static_cast<int>(ScanNodeForLootOption::Nearest);
	// From here the right node is 1 m away and the hub 9 m, so Nearest scans the right node
	// although the exploring target is still the hub.
	self.position = {9, 0, 10};
	EXPECT_EQ(Tick(), TaskStatus::Success);
	ASSERT_EQ(tree.exploration.uninspectedStashes.size(), 2u);
	EXPECT_EQ(tree.exploration.uninspectedStashes[1].Get(), &inBox);

	// The value is neither Last nor Nearest. The error is logged and the task fails, with no
	// exception reaching the caller of Tick.
	scan.targetOption = 2;
	platform::core::LogCapture capture;
	EXPECT_EQ(Tick(), TaskStatus::Failure);
	EXPECT_GE(capture.Count(platform::core::LogLevel::Exception), 1u) << "an option outside the enumeration";
}

} // namespace
} // namespace Zarnok
