/*
 * Checks the conflict data types, the registry of deployed points and the rules that work on them:
 * finding nodes, listing nodes a team can reach, and deciding whether a point is deployed or may
 * be deployed. The helpers build points and nodes with just the fields a case needs, and each
 * time-dependent test starts a manual clock at the same fixed moment and leaves it there. Time
 * rules are therefore probed by moving a point's NextDeploy one tick to either side of that
 * moment, or by passing an explicit reference time. Node queries follow map order and link order,
 * so the expected id lists are order-sensitive.
 */
#include "backend/server_shared/DeployedPointsOfInterest.h"
#include "backend/server_shared/GlobalConflictApi.h"
#include "backend/server_shared/GlobalConflictExtensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

using namespace TavrikLib::ServerShared::GlobalConflict;
using platform::runtime::DateTime;
using platform::runtime::ManualClock;
using platform::runtime::TimeSpan;
using TavrikLib::ServerShared::Sources::GlobalConflict::GlobalConflictExtensions;

// The result of FromParts is dereferenced, so the parts must form a valid date.
const DateTime Now = *DateTime::FromParts(2025, 3, 1, 12, 0, 0, 0);
// The smallest time step, used to tell a strict comparison from an inclusive one.
const TimeSpan OneTick = TimeSpan::FromTicks(1);

// The default NextDeploy equals the clock, which is the boundary itself: such a point is not
// expired for the registry, not deployed, and free to be deployed. NodeId keeps its default, so
// tests that depend on a node must set it.
PointOfInterest Poi(std::string id, std::string team, DateTime nextDeploy = Now)
{
	PointOfInterest poi;
	poi.Id = std::move(id);
	poi.OwnerTeam = std::move(team);
	poi.NextDeploy = nextDeploy;
	return poi;
}

// The owner and the team a base belongs to are separate arguments because ownership is read from
// one or the other depending on the status.
NodeState Node(int32_t id, NodeStatus status, std::string owner, std::string baseFor, std::vector<int32_t> links)
{
	NodeState node;
	node.Id = id;
	node.NodeStatus = status;
	node.Owner = std::move(owner);
	node.BaseForTeam = std::move(baseFor);
	node.LinkedNodes = std::move(links);
	return node;
}

// Keeps order and duplicates, since both are part of what the reachability tests check.
std::vector<int32_t> Ids(const std::vector<NodeState>& nodes)
{
	std::vector<int32_t> ids;
	for (const auto& node : nodes)
	{
		ids.push_back(node.Id);
	}
	return ids;
}

TEST(GlobalConflictState, ConstructionDefaults)
{
	const GlobalConflictState state;
	EXPECT_EQ(state.PrizePlaces, 100);
	EXPECT_EQ(state.PrizesCount, 5);
	// Map and Stages start absent, which is different from present but empty: looking up a node
	// without a map throws.
	EXPECT_FALSE(state.Map.has_value());
	EXPECT_FALSE(state.Stages.has_value());
	EXPECT_TRUE(state.Teams.empty());
	EXPECT_TRUE(state.PointsOfInterest.empty());
	const GlobalConflictApi api;
	EXPECT_EQ(api.ConflictsScheduleApi, nullptr);
	EXPECT_EQ(api.DebugApi, nullptr);
}

TEST(GlobalConflictApiTypes, OperationCodesAreDistinctPerGroup)
{
	// The codes are compared with literal numbers, so renumbering an operation fails here even if
	// every caller uses the constant.
	const std::vector<int32_t> codes = {
		GlobalConflictApiTypes::ConflictsSchedule::GetCurrentConflict,
		GlobalConflictApiTypes::Players::Register,
		GlobalConflictApiTypes::Players::SetName,
		GlobalConflictApiTypes::DonationStage::Donate,
		GlobalConflictApiTypes::Battle::RegisterBattleResult,
		GlobalConflictApiTypes::Leaderboards::GetWinPointsTop,
		GlobalConflictApiTypes::ConflictResults::GetResult,
		GlobalConflictApiTypes::PointsOfInterest::DeployPointOfInterestAsync,
		GlobalConflictApiTypes::Debug::ListConflictPrototypes,
	};
	EXPECT_EQ(codes, (std::vector<int32_t>{100, 200, 203, 300, 400, 503, 600, 701, 803}));
}

TEST(DeployedPointsOfInterest, SkipExpiredDropsAPointOneTickInThePast)
{
	ManualClock clock(Now);
	DeployedPointsOfInterest registry(clock);
	// With the flag set, a NextDeploy one tick before the clock is dropped, while one equal to the
	// clock is kept.
	const auto expired = Poi("flag", "red", Now.Add(-OneTick));
	registry.AddDeployed(expired, true);
	EXPECT_EQ(registry.Count(), 0);
	registry.AddDeployed(Poi("flag", "red", Now), true);
	EXPECT_EQ(registry.Count(), 1);
	// Without the flag the expired point is stored as well. The empty optional is ignored, so the
	// count goes from 1 to 2, not 3.
	registry.AddDeployed(expired, false);
	registry.AddDeployed(std::nullopt, false);
	EXPECT_EQ(registry.Count(), 2);
}

TEST(DeployedPointsOfInterest, LooksUpByIdAndTeamInInsertionOrder)
{
	ManualClock clock(Now);
	DeployedPointsOfInterest registry(clock);
	// Two points share id and team and differ only in NodeId, which shows which of them a lookup
	// returns.
	auto first = Poi("flag", "red");
	first.NodeId = 1;
	auto second = Poi("flag", "red");
	second.NodeId = 2;
	registry.AddDeployed(first, false);
	registry.AddDeployed(Poi("flag", "blue"), false);
	registry.AddDeployed(second, false);
	registry.AddDeployed(Poi("tower", "red"), false);

	// Duplicates are kept side by side: the single lookup returns the one added first, and the
	// team list returns both in insertion order.
	ASSERT_TRUE(registry.GetTeamPoi("flag", "red").has_value());
	EXPECT_EQ(registry.GetTeamPoi("flag", "red")->NodeId, 1);
	EXPECT_TRUE(registry.HasTeamPoi("flag", "blue"));
	EXPECT_FALSE(registry.HasTeamPoi("tower", "blue"));
	EXPECT_FALSE(registry.GetTeamPoi("flag", "").has_value());

	const auto red = registry.GetTeamPois("red");
	ASSERT_EQ(red.size(), 3u);
	EXPECT_EQ(red[0].NodeId, 1);
	EXPECT_EQ(red[1].NodeId, 2);
	EXPECT_EQ(red[2].Id, "tower");
	EXPECT_TRUE(registry.GetTeamPois("green").empty());
}

TEST(DeployedPointsOfInterest, ConcurrentAddsAndReadsAreAllKept)
{
	ManualClock clock(Now);
	DeployedPointsOfInterest registry(clock);
	constexpr int Threads = 4;
	constexpr int PerThread = 200;
	std::vector<std::jthread> writers;
	for (int thread = 0; thread < Threads; ++thread)
	{
		writers.emplace_back(
			[&, thread]
			{
				// Threads 0 and 2 write for red, 1 and 3 for blue. Threads of one team add the
				// same ids, so the totals also prove that duplicates are not merged.
				const std::string team = thread % 2 == 0 ? "red" : "blue";
				for (int index = 0; index < PerThread; ++index)
				{
					registry.AddDeployed(Poi(std::to_string(index), team), false);
					(void)registry.Count();
					(void)registry.HasTeamPoi("0", team);
				}
			});
	}
	// Destroying the jthreads joins them, so the counts below are read after the last add.
	// Expected are 4 * 200 = 800 points, 400 of them red.
	writers.clear();
	EXPECT_EQ(registry.Count(), Threads * PerThread);
	EXPECT_EQ(registry.GetTeamPois("red").size(), static_cast<size_t>(Threads / 2 * PerThread));
}

TEST(GlobalConflictExtensions, GetNodeFindsFirstAndRaisesForMissing)
{
	GlobalConflictState conflict;
	// A missing map and an unknown id raise the same exception type.
	EXPECT_THROW(GlobalConflictExtensions::GetNode(conflict, 1), std::out_of_range);
	// Both nodes have id 1; the first in map order wins.
	conflict.Map = MapState{"map", {Node(1, NodeStatus::Neutral, "a", "", {}), Node(1, NodeStatus::Base, "b", "", {})}};
	EXPECT_EQ(GlobalConflictExtensions::GetNode(conflict, 1).Owner, "a");
	EXPECT_THROW(GlobalConflictExtensions::GetNode(conflict, 2), std::out_of_range);
}

TEST(GlobalConflictExtensions, ReachableNodesSkipBasesAndOptionallyOwned)
{
	GlobalConflictState conflict;
	// The query goes through the nodes the team holds, in map order, and lists their links in link
	// order. Link targets that are bases are left out, whichever team they belong to.
	conflict.Map = MapState{"map",
	                        {
								Node(1, NodeStatus::Base, "", "red", {2, 3, 5}),
								Node(2, NodeStatus::Captured, "red", "", {1, 4}),
								Node(3, NodeStatus::Neutral, "", "", {4}),
								Node(4, NodeStatus::Captured, "blue", "", {}),
								Node(5, NodeStatus::Base, "", "blue", {}),
							}};
	// Held: base 1 and owned 2. Links 2, 3, 5 then 1, 4: bases 5 and 1 are never listed.
	EXPECT_EQ(Ids(GlobalConflictExtensions::GetReachableNodes(conflict, "red", true)), (std::vector<int32_t>{2, 3, 4}));
	// Without owned nodes, 2 drops out because red already has it. Node 4 stays, since being
	// captured by another team does not exclude it.
	EXPECT_EQ(Ids(GlobalConflictExtensions::GetReachableNodes(conflict, "red", false)), (std::vector<int32_t>{3, 4}));
	// Blue holds 4 and its base 5; neither links anywhere.
	EXPECT_TRUE(GlobalConflictExtensions::GetReachableNodes(conflict, "blue", true).empty());
	// Indexes are positions, not ids: Nodes[3] is node 4. Its link to base 5 is skipped, leaving
	// 2.
	conflict.Map->Nodes[3].LinkedNodes = {2, 5};
	EXPECT_EQ(Ids(GlobalConflictExtensions::GetReachableNodes(conflict, "blue", false)), (std::vector<int32_t>{2}));
	// A link to an id that is not on the map fails the whole query instead of being skipped.
	conflict.Map->Nodes[1].LinkedNodes = {3, 99};
	EXPECT_THROW(GlobalConflictExtensions::GetReachableNodes(conflict, "red", true), std::out_of_range);
}

TEST(GlobalConflictExtensions, ReachableNodesRepeatNodeLinkedTwice)
{
	GlobalConflictState conflict;
	conflict.Map = MapState{"map",
	                        {
								Node(1, NodeStatus::Base, "", "red", {3}),
								Node(2, NodeStatus::Captured, "red", "", {3}),
								Node(3, NodeStatus::Neutral, "", "", {}),
							}};
	// Both held nodes link to 3, and it is listed once per link, so a caller that needs distinct
	// nodes must remove duplicates itself.
	EXPECT_EQ(Ids(GlobalConflictExtensions::GetReachableNodes(conflict, "red", false)), (std::vector<int32_t>{3, 3}));
}

TEST(GlobalConflictExtensions, OwnedByTeam)
{
	// For a node with status Base, BaseForTeam gives the owner. On a neutral node BaseForTeam is
	// not enough, and Owner decides.
	EXPECT_TRUE(GlobalConflictExtensions::OwnedByTeam(Node(1, NodeStatus::Base, "", "red", {}), "red"));
	EXPECT_FALSE(GlobalConflictExtensions::OwnedByTeam(Node(1, NodeStatus::Neutral, "", "red", {}), "red"));
	EXPECT_TRUE(GlobalConflictExtensions::OwnedByTeam(Node(1, NodeStatus::Neutral, "red", "", {}), "red"));
	EXPECT_FALSE(GlobalConflictExtensions::OwnedByTeam(Node(1, NodeStatus::Base, "blue", "blue", {}), "red"));
}

TEST(GlobalConflictExtensions, TeamAndGeneralValidity)
{
	PlayerState player;
	player.TeamId = "red";
	player.GeneralLevel = 2;
	auto poi = Poi("p", "");
	// A point without an owner team is open even when there is no player. Once a team is named, a
	// player of that team is required.
	EXPECT_TRUE(GlobalConflictExtensions::IsTeamValid(poi, nullptr));
	poi.OwnerTeam = "red";
	EXPECT_FALSE(GlobalConflictExtensions::IsTeamValid(poi, nullptr));
	EXPECT_TRUE(GlobalConflictExtensions::IsTeamValid(poi, &player));
	poi.OwnerTeam = "blue";
	EXPECT_FALSE(GlobalConflictExtensions::IsTeamValid(poi, &player));

	EXPECT_FALSE(GlobalConflictExtensions::IsGeneralPoi(poi));
	// A point that is not for generals accepts a missing player. After GeneralLevel is set, a
	// player is needed, and level 2 does not satisfy a point of level 3.
	EXPECT_TRUE(GlobalConflictExtensions::IsGeneralValid(poi, nullptr));
	poi.GeneralLevel = 2;
	EXPECT_TRUE(GlobalConflictExtensions::IsGeneralPoi(poi));
	EXPECT_FALSE(GlobalConflictExtensions::IsGeneralValid(poi, nullptr));
	EXPECT_TRUE(GlobalConflictExtensions::IsGeneralValid(poi, &player));
	poi.GeneralLevel = 3;
	EXPECT_FALSE(GlobalConflictExtensions::IsGeneralValid(poi, &player));
}

TEST(GlobalConflictExtensions, IsDeployedTable)
{
	struct Case
	{
		int32_t nodeId;
		DateTime nextDeploy;
		// Node to ask about; 0 accepts whichever node the point is on.
		int32_t onNode;
		bool deployed;
	};
	// Deployed means being on a node with a positive id, matching the requested node, and having a
	// NextDeploy strictly later than the reference time.
	const Case cases[] = {
		{5, Now.Add(OneTick), 0, true},       {5, Now.Add(OneTick), 5, true},
		{5, Now.Add(OneTick), 6, false},      {5, Now, 0, false}, // not later than the reference time
		{0, Now.Add(OneTick), 0, false},                          // not on a node
		{-1, DateTime::MaxValue(), 0, false},                     // not on a node
		{5, DateTime::MinValue(), 0, false},
	};
	ManualClock clock(Now);
	for (const auto& entry : cases)
	{
		auto poi = Poi("p", "", entry.nextDeploy);
		poi.NodeId = entry.nodeId;
		EXPECT_EQ(GlobalConflictExtensions::IsDeployed(poi, std::nullopt, entry.onNode, clock), entry.deployed)
			<< "node " << entry.nodeId << " on " << entry.onNode << " at " << entry.nextDeploy.Ticks();
	}
	auto poi = Poi("p", "", Now.Add(OneTick));
	poi.NodeId = 5;
	// An explicit reference time replaces the clock: NextDeploy equals it here, so the point no
	// longer counts as deployed.
	EXPECT_FALSE(GlobalConflictExtensions::IsDeployed(poi, Now.Add(OneTick), 0, clock));
	EXPECT_TRUE(GlobalConflictExtensions::IsDeployed(poi, DateTime::MinValue(), 0, clock));
}

TEST(GlobalConflictExtensions, IsDeployableTable)
{
	PlayerState general;
	general.TeamId = "red";
	general.GeneralLevel = 2;
	struct Case
	{
		bool autoPoi;
		int32_t generalLevel;
		std::string ownerTeam;
		DateTime nextDeploy;
		const PlayerState* player;
		bool deployable;
	};
	// Each row departs from an accepted point in one condition: automatic points are refused,
	// NextDeploy may not lie after the reference time, and the general level and team must suit
	// the player. Equality with the clock is accepted here, the opposite of the deployed check.
	const Case cases[] = {
		{false, 0, "", Now, nullptr, true},
		{false, 0, "", Now.Add(-OneTick), nullptr, true},
		{false, 0, "", Now.Add(OneTick), nullptr, false},
		{true, 0, "", Now, &general, false},
		{false, 2, "", Now, nullptr, false},
		{false, 2, "", Now, &general, true},
		{false, 3, "", Now, &general, false},
		{false, 0, "red", Now, &general, true},
		{false, 0, "blue", Now, &general, false},
		{false, 0, "red", Now, nullptr, false},
	};
	ManualClock clock(Now);
	// The index is needed to name the failing row in the output.
	for (size_t index = 0; index < std::size(cases); ++index)
	{
		const auto& entry = cases[index];
		auto poi = Poi("p", entry.ownerTeam, entry.nextDeploy);
		poi.Auto = entry.autoPoi;
		poi.GeneralLevel = entry.generalLevel;
		EXPECT_EQ(GlobalConflictExtensions::IsDeployable(poi, entry.player, std::nullopt, clock), entry.deployable)
			<< "case " << index;
	}
	const auto later = Poi("p", "", Now.Add(OneTick));
	// The clock alone would refuse this point, being one tick early; the explicit time reaches
	// NextDeploy and allows it.
	EXPECT_TRUE(GlobalConflictExtensions::IsDeployable(later, nullptr, Now.Add(OneTick), clock));
}

} // namespace
