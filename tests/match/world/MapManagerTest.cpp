/*
 * Builds small maps in code and checks how placement groups are drawn from the global random
 * stream. Generate draws a count, picks that many placements by weight, calls back for each pick
 * and switches the rest off. Since all groups share one stream, the order of groups and the number
 * of draws are part of the result, so the tests seed the stream after building a map and compare
 * values or the generator's state. The remaining tests cover lookup by id, the spawn cursor and
 * the requests that keep the map camera on.
 */
#include "match/world/MapManager.h"

#include "platform/core/Assert.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{

using platform::core::GlobalRandom;
using platform::core::Handle;
using platform::core::SceneObject;
using Zarnok::Genref;
using Zarnok::GenrefGroup;
using Zarnok::MapManager;

// This type and the next add nothing to their base. They exist so that Generate and TryGetGenref
// can be asked for one kind and meet another.
class StashPlacement final : public Genref
{
};
class MonsterPlacement final : public Genref
{
};

/// One map built in code: a manager with a loot, a monster and an extraction-zone group.
struct TestMap
{
	struct Placement
	{
		int32_t id;
		float weight;
	};

	// The list passed in decides where the group stands in map order, and T decides which
	// component its placements get. Both ends of the range count: 1 and 3 allow one, two or three
	// picks.
	template <class T>
	GenrefGroup& AddGroup(std::vector<Handle<GenrefGroup>>& list, int min, int max, const std::vector<Placement>& placements)
	{
		SceneObject& groupObject = SceneObject::Create("Group", &root);
		GenrefGroup& group = groupObject.AddComponent<GenrefGroup>();
		group.range = {min, max};
		for (const Placement& placement : placements)
		{
			T& genref = SceneObject::Create("Placement" + std::to_string(placement.id), &groupObject).AddComponent<T>();
			genref.id = placement.id;
			genref.weight = placement.weight;
			// Kept in the order of the argument, which the weighted pick, the callbacks and
			// ActiveIds all depend on.
			group.genrefs.emplace_back(&genref);
		}
		list.emplace_back(&group);
		return group;
	}

	/// Ids of the placements whose objects are still on, in map order.
	std::vector<int32_t> ActiveIds() const
	{
		std::vector<int32_t> ids;
		for (const GenrefGroup* group : manager->GenrefGroups())
		{
			for (const Handle<Genref>& genref : group->genrefs)
			{
				// The null check lets a group hold a missing placement, as one test arranges.
				// ActiveSelf reads the object's own switch, the one that Generate turns off.
				if (genref.Get() != nullptr && genref->Object().ActiveSelf())
				{
					ids.push_back(genref->id);
				}
			}
		}
		return ids;
	}

	// Declared before the manager, whose initialiser adds its component to this object.
	SceneObject& root = SceneObject::Create("Map");
	MapManager* manager = &root.AddComponent<MapManager>();
};

/// The raid's load order: noise traps, loot, monsters, extraction zones, each process drawing once as a stash's
/// contents would.
std::vector<std::pair<int32_t, int>> DrawMap(int seed)
{
	TestMap map;
	map.AddGroup<StashPlacement>(map.manager->lootGroups, 1, 2, {{10, 1.0f}, {11, 1.0f}, {12, 2.0f}});
	map.AddGroup<StashPlacement>(map.manager->lootGroups, 2, 3, {{20, 0.5f}, {21, 3.0f}, {22, 1.0f}, {23, 1.0f}});
	map.AddGroup<MonsterPlacement>(map.manager->monsterGroups, 1, 1, {{30, 1.0f}, {31, 1.0f}});
	map.AddGroup<Genref>(map.manager->extractionZonesGroups, 1, 2, {{40, 1.0f}, {41, 2.0f}, {42, 1.0f}});
	// Seeded after the map is built and right before the first group, so that the result depends
	// on the seed and the groups alone.
	GlobalRandom::InitState(seed);
	std::vector<std::pair<int32_t, int>> drawn;
	for (GenrefGroup* group : map.manager->GenrefGroups())
	{
		// The callback runs between picks, so its own draw sits in the stream between the floats
		// of two picks. A callback that drew more or less would change every later pick.
		group->Generate<Genref>([&drawn](Genref& genref) { drawn.emplace_back(genref.id, GlobalRandom::Range(0, 100)); });
	}
	return drawn;
}

class MapManagerTest : public testing::Test
{
protected:
	platform::core::HeadlessApp app;
};

TEST_F(MapManagerTest, SameSeedDrawsTheSamePlacementsInGroupOrder)
{
	// Worked out apart from the code, from the xorshift128 stream of seed 1234: per group the count, then per
	// pick a float and the process's own draw.
	const std::vector<std::pair<int32_t, int>> golden = {{12, 69}, {20, 44}, {21, 3}, {22, 77},
	                                                     {31, 2},  {40, 3},  {41, 78}};
	EXPECT_EQ(DrawMap(1234), golden);
	// Every call builds a new map and seeds again, so nothing of the earlier run carries over.
	EXPECT_EQ(DrawMap(1234), DrawMap(1234));
	EXPECT_NE(DrawMap(1234), DrawMap(1235));
}

TEST_F(MapManagerTest, UnpickedPlacementsAreSwitchedOff)
{
	// Many seeds are tried because the count can be one or two and any of the three placements may
	// be picked.
	for (int seed = 1; seed <= 40; ++seed)
	{
		TestMap map;
		map.AddGroup<StashPlacement>(map.manager->lootGroups, 1, 2, {{1, 1.0f}, {2, 1.0f}, {3, 2.0f}});
		GlobalRandom::InitState(seed);
		std::vector<int32_t> picked;
		map.manager->lootGroups[0]->Generate<StashPlacement>([&picked](StashPlacement& stash)
		                                                     { picked.push_back(stash.id); });
		ASSERT_GE(picked.size(), 1u) << "seed " << seed;
		ASSERT_LE(picked.size(), 2u) << "seed " << seed;
		// Picks arrive in the order they were drawn, but ActiveIds answers in map order. The ids
		// rise along the map, so sorting makes the two comparable.
		std::vector<int32_t> sortedPicks = picked;
		std::ranges::sort(sortedPicks);
		EXPECT_EQ(map.ActiveIds(), sortedPicks) << "seed " << seed;
	}

	TestMap every;
	// Five are asked of three. The placement of weight 0 is picked too, once those with weight
	// have been used up.
	every.AddGroup<StashPlacement>(every.manager->lootGroups, 5, 5, {{1, 1.0f}, {2, 0.0f}, {3, 4.0f}});
	int calls = 0;
	every.manager->lootGroups[0]->Generate<StashPlacement>([&calls](StashPlacement&) { ++calls; });
	EXPECT_EQ(calls, 3) << "a count above the placements picks each once";
	EXPECT_EQ(every.ActiveIds(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(MapManagerTest, WeightZeroIsOnlyTheFallback)
{
	for (int seed = 1; seed <= 40; ++seed)
	{
		TestMap map;
		// One pick among the weights 0, 1 and 0 has to be id 2, whatever the float is.
		map.AddGroup<Genref>(map.manager->lootGroups, 1, 1, {{1, 0.0f}, {2, 1.0f}, {3, 0.0f}});
		// With no weight at all a pick is still made, and it falls on the last placement, id 5.
		map.AddGroup<Genref>(map.manager->lootGroups, 1, 1, {{4, 0.0f}, {5, 0.0f}});
		GlobalRandom::InitState(seed);
		std::vector<int32_t> picked;
		for (GenrefGroup* group : map.manager->GenrefGroups())
		{
			group->Generate<Genref>([&picked](Genref& genref) { picked.push_back(genref.id); });
		}
		EXPECT_EQ(picked, (std::vector<int32_t>{2, 5})) << "seed " << seed;
	}
}

TEST_F(MapManagerTest, DrawsAreCountedExactly)
{
	TestMap map;
	GenrefGroup& empty = map.AddGroup<Genref>(map.manager->lootGroups, 1, 3, {});
	GenrefGroup& single = map.AddGroup<Genref>(map.manager->lootGroups, 1, 1, {{1, 1.0f}});

	GlobalRandom::InitState(77);
	// A second generator with the same seed is advanced by hand with the draws that Generate
	// should make. Equal states then prove both the number of draws and their kind, even where no
	// value can be seen.
	platform::core::Random reference(77);
	bool called = false;
	empty.Generate<Genref>([&called](Genref&) { called = true; });
	EXPECT_FALSE(called);
	// The upper end of an integer range is excluded, so the group's 1 to 3 becomes Range(1, 4).
	reference.Range(1, 4);
	EXPECT_EQ(GlobalRandom::Instance().State(), reference.State()) << "an empty group still draws its count";

	single.Generate<Genref>([](Genref&) {});
	// Range(1, 2) can only give 1, yet the stream moves on. Skipping the draw for a fixed count
	// would shift everything drawn after it.
	reference.Range(1, 2);
	// The float is drawn even though there is only one placement to pick.
	reference.Range(0.0f, 1.0f);
	EXPECT_EQ(GlobalRandom::Instance().State(), reference.State()) << "one count and one float per pick";

	const std::vector<std::pair<int32_t, int>> inOrder = DrawMap(5);
	TestMap swapped;
	// The same two loot groups as in DrawMap, but the other way round. The extraction zones are
	// left out, so the two runs may differ in length.
	swapped.AddGroup<Genref>(swapped.manager->lootGroups, 2, 3, {{20, 0.5f}, {21, 3.0f}, {22, 1.0f}, {23, 1.0f}});
	swapped.AddGroup<Genref>(swapped.manager->lootGroups, 1, 2, {{10, 1.0f}, {11, 1.0f}, {12, 2.0f}});
	swapped.AddGroup<Genref>(swapped.manager->monsterGroups, 1, 1, {{30, 1.0f}, {31, 1.0f}});
	GlobalRandom::InitState(5);
	std::vector<int> processDraws;
	for (GenrefGroup* group : swapped.manager->GenrefGroups())
	{
		// Ids would differ anyway after the swap, so only the processes' draws are collected.
		group->Generate<Genref>([&processDraws](Genref&) { processDraws.push_back(GlobalRandom::Range(0, 100)); });
	}
	std::vector<int> inOrderDraws;
	for (const auto& [id, draw] : inOrder)
	{
		inOrderDraws.push_back(draw);
	}
	// Brings both lists to one length, so that a difference lies in the values and not in the
	// number of draws.
	inOrderDraws.resize(processDraws.size());
	EXPECT_NE(processDraws, inOrderDraws) << "two groups swapped change the later draws";
}

TEST_F(MapManagerTest, AGroupOfAnotherKindFailsBeforeDrawing)
{
	TestMap map;
	GenrefGroup& group = map.AddGroup<StashPlacement>(map.manager->lootGroups, 1, 2, {{1, 1.0f}, {2, 1.0f}});
	// A null entry after two valid ones: the second call below has the right kind and fails on
	// this alone.
	group.genrefs.emplace_back(nullptr);
	GlobalRandom::InitState(3);
	const platform::core::RandomState before = GlobalRandom::Instance().State();
	EXPECT_THROW(group.Generate<MonsterPlacement>([](MonsterPlacement&) {}), platform::core::AssertionException);
	EXPECT_THROW(group.Generate<StashPlacement>([](StashPlacement&) {}), platform::core::AssertionException)
		<< "a missing placement";
	// The unchanged state shows that all placements are checked before the count is drawn. Both
	// ids being active shows that none was switched off on the way, so a failed call leaves the
	// map and the stream as they were.
	EXPECT_EQ(GlobalRandom::Instance().State(), before);
	EXPECT_EQ(map.ActiveIds(), (std::vector<int32_t>{1, 2}));
}

TEST_F(MapManagerTest, PlacementsAreFoundByTheirFirstId)
{
	TestMap map;
	// Id 7 is given to a monster here and to a stash below. The monster is added first, yet the
	// stash is found, because the search follows the order of the manager's lists.
	map.AddGroup<MonsterPlacement>(map.manager->monsterGroups, 1, 1, {{7, 1.0f}, {8, 1.0f}});
	map.AddGroup<StashPlacement>(map.manager->lootGroups, 1, 1, {{7, 1.0f}, {9, 1.0f}});
	map.AddGroup<StashPlacement>(map.manager->noiseTrapGroups, 1, 1, {{3, 1.0f}});

	ASSERT_NE(map.manager->TryGetGenref(7), nullptr);
	EXPECT_NE(map.manager->TryGetGenref<StashPlacement>(7), nullptr) << "loot groups come before monster groups";
	// The search does not go on to a later placement of the wanted kind: the stash with id 7 ends
	// it, and the wrong kind gives null.
	EXPECT_EQ(map.manager->TryGetGenref<MonsterPlacement>(7), nullptr)
		<< "the first placement with the id decides the kind";
	EXPECT_EQ(map.manager->TryGetGenref<MonsterPlacement>(8)->id, 8);
	EXPECT_EQ(map.manager->TryGetGenref<StashPlacement>(3)->id, 3);
	EXPECT_EQ(map.manager->TryGetGenref(42), nullptr);
	EXPECT_EQ(map.manager->TryGetGenref<StashPlacement>(42), nullptr);
}

TEST_F(MapManagerTest, SpawnPointsAreIndexedAndCycled)
{
	TestMap map;
	// With no spawn points there is no index to give. The failed call leaves the cursor alone, as
	// the first value further down is still 0.
	EXPECT_THROW(map.manager->GetNextSpawnIndex(), platform::core::AssertionException);
	std::vector<Zarnok::UnitSpawnPoint*> points;
	for (int index = 0; index < 3; ++index)
	{
		points.push_back(&SceneObject::Create("Spawn", &map.root).AddComponent<Zarnok::UnitSpawnPoint>());
		map.manager->spawns.emplace_back(points.back());
	}
	EXPECT_EQ(&map.manager->GetSpawn(0), points[0]);
	EXPECT_EQ(&map.manager->GetSpawn(2), points[2]);
	// Valid indices run from 0 to 2, so 3 is the first one past the end.
	EXPECT_THROW(map.manager->GetSpawn(3), platform::core::AssertionException);
	EXPECT_THROW(map.manager->GetSpawn(-1), platform::core::AssertionException);
	std::vector<int32_t> cursor;
	for (int step = 0; step < 5; ++step)
	{
		cursor.push_back(map.manager->GetNextSpawnIndex());
	}
	// After the third point the cursor returns to 0. The calls to GetSpawn in between have not
	// moved it.
	EXPECT_EQ(cursor, (std::vector<int32_t>{0, 1, 2, 0, 1}));
}

TEST_F(MapManagerTest, TheOverviewCameraIsOnWhileRequested)
{
	SceneObject& camera = SceneObject::Create("MapCamera");
	SceneObject& root = SceneObject::Create("Map");
	// The object is off while the component is added, so the manager does not wake before its
	// camera has been set. Switching it on below is what turns the camera off.
	root.SetActive(false);
	MapManager& manager = root.AddComponent<MapManager>();
	manager.mapCamera = &camera;
	root.SetActive(true);
	EXPECT_FALSE(camera.ActiveSelf()) << "off once the manager wakes";

	SceneObject& overlay = SceneObject::Create("Overlay");
	SceneObject& minimap = SceneObject::Create("Minimap");
	manager.RequestCamera(overlay);
	// The second request by the same object must not count twice, or the single withdrawal below
	// would leave the camera on.
	manager.RequestCamera(overlay);
	EXPECT_TRUE(camera.ActiveSelf());
	manager.UnrequestCamera(minimap);
	EXPECT_TRUE(camera.ActiveSelf()) << "a requester never listed changes nothing";
	manager.UnrequestCamera(overlay);
	EXPECT_FALSE(camera.ActiveSelf()) << "a repeated request is one entry";

	manager.RequestCamera(overlay);
	manager.RequestCamera(minimap);
	// With two requesters the camera goes off only when the last of them withdraws.
	manager.UnrequestCamera(overlay);
	EXPECT_TRUE(camera.ActiveSelf());
	manager.UnrequestCamera(minimap);
	EXPECT_FALSE(camera.ActiveSelf());
}

} // namespace
