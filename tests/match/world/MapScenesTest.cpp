/*
 * Loads the map scenes named in the definitions and checks their content: placements, spawn
 * points, paths, mobs and the navigation graph. Load puts one scene in place of the one before and
 * returns its manager, from which each test walks the groups. Scene names come from the data, so a
 * map added to the definitions is checked without a change here. Two free functions measure on the
 * ground how close an idling mob comes to a point. The last test generates one map several times
 * to show that the seed alone decides its placements.
 */
#include "match/ai/behaviour/AiMemory.h"
#include "match/ai/noise/EnvironmentManager.h"
#include "match/world/DangerZone.h"
#include "match/world/ExtractionZoneGenref.h"
#include "match/world/MapManager.h"
#include "match/world/MapNavMesh.h"
#include "match/world/MobIdlePlaces.h"
#include "match/world/NPCGenref.h"
#include "match/world/NavigationGraph.h"
#include "match/world/PlayersManager.h"
#include "match/world/WorldComponentTypes.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/render/RenderDocumentTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{

using platform::core::LogLevel;
using platform::math::Vector3;
using Zarnok::ExtractionZoneGenref;
using Zarnok::GenrefGroup;
using Zarnok::MapManager;

// Gives one name per row, so a scene shared by several maps is listed, and loaded, more than once.
// A missing file or a row without a scene name throws and fails the test.
std::vector<std::string> MapSceneNames()
{
	std::ifstream file(std::string(ZARNOK_TEST_DATA_DIR) + "/Definitions/Maps.json");
	const nlohmann::json rows = nlohmann::json::parse(file);
	std::vector<std::string> names;
	for (const nlohmann::json& row : rows)
	{
		names.push_back(row.at("SceneName").get<std::string>());
	}
	return names;
}

/// Ground distance from point to the segment from a to b.
float GroundDistanceToSegment(Vector3 point, Vector3 a, Vector3 b)
{
	// The arguments are copies, so flattening them leaves the caller's positions alone. Height is
	// dropped, and a point on a ramp counts as if it lay on the floor.
	point.y = a.y = b.y = 0.0f;
	const Vector3 leg = b - a;
	// This is the squared length, which is what turns the dot product below into a fraction of the
	// leg.
	const float length = Vector3::Dot(leg, leg);
	// For a leg from (0, 0) to (4, 0) and a point at (1, 3) on the ground, 4 / 16 gives 0.25, the
	// nearest spot is (1, 0) and the distance 3. The clamp keeps the spot between the ends, and a
	// leg of no length measures to its start instead of dividing by zero.
	const float along = length > 0.0f ? std::clamp(Vector3::Dot(point - a, leg) / length, 0.0f, 1.0f) : 0.0f;
	return (point - (a + leg * along)).Magnitude();
}

/// How near to point a mob of placement comes while it idles: its placement, the legs of its patrol (back to the
/// first point too) and the reach of its wandering areas.
float NearestIdleDistance(const Zarnok::NPCGenref& placement, Vector3 point)
{
	const Vector3 origin = placement.GetTransform().Position();
	// A segment whose ends are equal gives the plain ground distance to a point.
	float nearest = GroundDistanceToSegment(point, origin, origin);
	if (const Zarnok::PatrolRoute* route = placement.patrolRoute.Get())
	{
		const auto& points = route->points;
		for (size_t index = 0; index < points.size(); ++index)
		{
			const Vector3 from = points[index]->GetTransform().Position();
			// The remainder closes the route: three points give the legs 0 to 1, 1 to 2 and 2 to
			// 0. A route without points skips the loop and adds nothing.
			const Vector3 to = points[(index + 1) % points.size()]->GetTransform().Position();
			nearest = std::min(nearest, GroundDistanceToSegment(point, from, to));
		}
	}
	for (const auto& bounds : placement.wanderingBounds)
	{
		const Vector3 centre = bounds->GetTransform().Position();
		// A rectangle is taken as the circle through its corners, half its diagonal: 6 by 8 gives
		// 5. That may reach further than the area does but never less far, so the rotation need
		// not be known.
		const float reach = bounds->shape == Zarnok::WanderingBounds::Shape::Circle
		                        ? bounds->circleRadius
		                        : 0.5f * bounds->rectangleSize.Magnitude();
		// Turns negative when the point lies within the reach, which still compares correctly with
		// the sight distance.
		nearest = std::min(nearest, GroundDistanceToSegment(point, centre, centre) - reach);
	}
	return nearest;
}

class MapScenesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The component types are registered before any scene is loaded, because the scenes are
		// read from data that refers to them.
		Zarnok::RegisterWorldComponentTypes();
		Zarnok::RegisterNoiseComponentTypes();
		platform::physics::RegisterPhysicsComponentTypes();
		platform::render::RegisterRenderComponentTypes();
		platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
		platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	}

	/// Loads the map scene alone and runs its first frames; nullptr when the load failed.
	MapManager* Load(const std::string& name)
	{
		// Loading in Single mode replaces the scene before it, so a manager from an earlier call
		// must not be used after the next one.
		const auto operation = platform::core::SceneManager::LoadSceneAsync(name, platform::core::LoadSceneMode::Single);
		app.StepUntil([&operation] { return operation->IsDone(); }, 10);
		// One more step after the load is done, so the tests look at a scene that has begun to
		// run.
		app.Step();
		return operation->Succeeded() ? platform::core::EngineObject::FindObjectOfType<MapManager>() : nullptr;
	}

	platform::core::HeadlessApp app;
};

TEST_F(MapScenesTest, EveryMapLoadsWithItsRegistryAndNavigationMesh)
{
	const std::vector<std::string> names = MapSceneNames();
	// Guards the loop below, which would pass without checking anything if the list were empty.
	ASSERT_GE(names.size(), 3u);
	for (const std::string& name : names)
	{
		SCOPED_TRACE(name);
		// Created before the load, so that errors logged while loading are counted.
		platform::core::LogCapture log;
		MapManager* manager = Load(name);
		ASSERT_NE(manager, nullptr);
		EXPECT_EQ(log.Count(LogLevel::Error), 0u);
		EXPECT_GT(manager->ExterminationTime(), 0);
		ASSERT_GE(manager->SpawnsCount(), Zarnok::PlayersManager::MaxParticipants) << "a full room needs a spawn each";
		ASSERT_NE(manager->mapCamera.Get(), nullptr);
		// Nobody has requested the camera yet, so it must be off after the first frames.
		EXPECT_FALSE(manager->mapCamera->ActiveSelf());

		ASSERT_FALSE(manager->dangerZones.empty());
		for (const auto& zone : manager->dangerZones)
		{
			ASSERT_NE(zone.Get(), nullptr);
			EXPECT_NE(zone->interiorTrigger.Get(), nullptr);
			EXPECT_NE(zone->exteriorTrigger.Get(), nullptr);
		}

		// Placement ids are unique within a map, and every group can draw at least its minimum.
		std::set<int32_t> ids;
		size_t placements = 0;
		for (const GenrefGroup* group : manager->GenrefGroups())
		{
			// Checked for groups of every kind, since a group smaller than its minimum could not
			// supply the placements it promises.
			EXPECT_GE(static_cast<int>(group->genrefs.size()), group->RangeMin()) << group->typeName;
			EXPECT_LE(group->RangeMin(), group->RangeMax()) << group->typeName;
			for (const auto& genref : group->genrefs)
			{
				ASSERT_NE(genref.Get(), nullptr) << group->typeName;
				ids.insert(genref->id);
				++placements;
			}
		}
		// The set drops repeated ids while the counter does not: 12 placements with one id used
		// twice would give 11 against 12.
		EXPECT_EQ(ids.size(), placements);
		// Asserted, because the code below takes the zones from index 0.
		ASSERT_EQ(manager->extractionZonesGroups.size(), 1u);
		// A lookup stops at the first placement with the id, so getting an extraction zone back
		// also shows that no other kind uses that id earlier.
		EXPECT_NE(manager->TryGetGenref<ExtractionZoneGenref>(manager->extractionZonesGroups[0]->genrefs[0]->id),
		          nullptr);

		const auto* navigation = manager->GetComponent<Zarnok::MapNavMesh>();
		ASSERT_NE(navigation, nullptr);
		ASSERT_NE(navigation->Mesh(), nullptr);
		// The active mesh is shared by the whole process. It has to be this map's own and not one
		// left from the scene loaded before.
		EXPECT_EQ(platform::nav::NavMesh::Active(), navigation->Mesh());

		// Every spawn point stands on the mesh and reaches at least one of its extraction zones, walking.
		for (int32_t index = 0; index < manager->SpawnsCount(); ++index)
		{
			SCOPED_TRACE("spawn " + std::to_string(index));
			const Vector3 start = manager->GetSpawn(index).GetTransform().Position();
			// A hit within half a unit is enough, so a spawn point may float slightly above the
			// mesh.
			EXPECT_TRUE(navigation->Mesh()->SamplePosition(start, 0.5f, platform::nav::AllAreas).hit);
			const auto& exits = manager->GetSpawn(index).AvailableExtractionPoints;
			ASSERT_FALSE(exits.empty());
			bool reached = false;
			for (const auto& exit : exits)
			{
				ASSERT_NE(exit.Get(), nullptr);
				const Vector3 target = exit->GetTransform().Position();
				platform::nav::NavMeshPath path;
				// Having a path is not enough: it must be complete and its last corner must lie
				// within half a unit of the exit, or it may end somewhere near. The order of the
				// conditions matters too, as the corners are read only once a complete path
				// exists.
				if (navigation->Mesh()->CalculatePath(start, target, platform::nav::AllAreas, path) &&
				    path.Status() == platform::nav::NavMeshPathStatus::PathComplete &&
				    (path.Corners().back() - target).Magnitude() < 0.5f)
				{
					reached = true;
				}
			}
			EXPECT_TRUE(reached);
		}

		// Each extraction zone, on the floor or up a ramp, is reached from the first spawn point.
		const Vector3 first = manager->GetSpawn(0).GetTransform().Position();
		for (const auto& zone : manager->extractionZonesGroups[0]->genrefs)
		{
			const Vector3 target = zone->GetTransform().Position();
			platform::nav::NavMeshPath path;
			// Asserted and not merely expected, because the last corner is read below.
			ASSERT_TRUE(navigation->Mesh()->CalculatePath(first, target, platform::nav::AllAreas, path)) << zone->id;
			EXPECT_EQ(path.Status(), platform::nav::NavMeshPathStatus::PathComplete) << zone->id;
			EXPECT_LT((path.Corners().back() - target).Magnitude(), 0.5f) << zone->id;
		}
	}
}

TEST_F(MapScenesTest, EveryMapPlacesOnlyItsOwnMobKindsAndAConnectedNavigationGraph)
{
	std::ifstream file(std::string(ZARNOK_TEST_DATA_DIR) + "/Definitions/MapsMobs.json");
	const nlohmann::json mobs = nlohmann::json::parse(file);
	std::ifstream mapsFile(std::string(ZARNOK_TEST_DATA_DIR) + "/Definitions/Maps.json");
	const nlohmann::json maps = nlohmann::json::parse(mapsFile);
	// Collected over all maps and judged after the loop, as no single map has to show every idle
	// behaviour.
	std::set<Zarnok::MobIdleBehaviour> shippedIdles;
	for (const std::string& name : MapSceneNames())
	{
		SCOPED_TRACE(name);
		// The bestiary's mobs of every map shown with this scene.
		std::set<std::string> kinds;
		for (const nlohmann::json& map : maps)
		{
			for (const nlohmann::json& row : mobs)
			{
				// Joins the two tables: a map row matches by scene name, and its Id selects the
				// mob rows. Maps that share a scene pool their mobs, since they share the
				// placements too.
				if (map.at("SceneName") == name && row.at("MapId") == map.at("Id"))
				{
					kinds.insert(row.at("MobId").get<std::string>());
				}
			}
		}
		std::set<Zarnok::MobIdleBehaviour> idles;
		MapManager* manager = Load(name);
		ASSERT_NE(manager, nullptr);
		ASSERT_FALSE(manager->monsterGroups.empty());
		for (const auto& group : manager->monsterGroups)
		{
			for (const auto& genref : group->genrefs)
			{
				// The cast gives null both for a missing placement and for one of another kind, so
				// one check covers both.
				const auto* placement = dynamic_cast<const Zarnok::NPCGenref*>(genref.Get());
				ASSERT_NE(placement, nullptr);
				ASSERT_FALSE(placement->NpcGenConfigs.empty());
				for (const Zarnok::NPCGenConfig& config : placement->NpcGenConfigs)
				{
					EXPECT_TRUE(kinds.contains(config.UnitId)) << config.UnitId;
					// A config of weight zero would be listed without a fair chance of being
					// drawn.
					EXPECT_GT(config.Weight, 0.0f);
				}
				// What the mob does without a target has the places it needs.
				idles.insert(placement->idleBehaviour);
				if (placement->idleBehaviour == Zarnok::MobIdleBehaviour::Patrolling)
				{
					ASSERT_NE(placement->patrolRoute.Get(), nullptr);
					// A patrol needs two points to have a leg to walk.
					EXPECT_GE(placement->patrolRoute->points.size(), 2u);
					for (const auto& point : placement->patrolRoute->points)
					{
						EXPECT_NE(point.Get(), nullptr);
					}
				}
				if (placement->idleBehaviour == Zarnok::MobIdleBehaviour::WanderingInbounds)
				{
					ASSERT_FALSE(placement->wanderingBounds.empty());
					EXPECT_NE(placement->wanderingBounds.front().Get(), nullptr);
				}
			}
		}

		const auto* graph = platform::core::EngineObject::FindObjectOfType<Zarnok::NavigationGraph>();
		ASSERT_NE(graph, nullptr);
		// Three is the smallest ring in which each node has two different neighbours.
		ASSERT_GE(graph->nodes.size(), 3u);
		for (const Zarnok::NavigationGraph::Node& node : graph->nodes)
		{
			ASSERT_NE(node.point.Get(), nullptr);
			EXPECT_EQ(graph->GetConnectedNodes(node).size(), 2u) << "a ring over the stashes";
		}
		// Only the tutorial scene may go without patrolling mobs.
		if (name != "Tutorial")
		{
			EXPECT_TRUE(idles.contains(Zarnok::MobIdleBehaviour::Patrolling)) << "some mobs patrol";
		}
		shippedIdles.insert(idles.begin(), idles.end());
	}
	EXPECT_EQ(shippedIdles.size(), 4u) << "mobs patrol, wander in bounds, wander anywhere and stand";
}

TEST_F(MapScenesTest, NoMobIdlesWithinItsSightOfASpawnPoint)
{
	// Taken from the default vision parameters, so a change to the default distance moves this
	// limit with it.
	const float sight = Zarnok::VisionParameters{}.Distance;
	for (const std::string& name : MapSceneNames())
	{
		SCOPED_TRACE(name);
		MapManager* manager = Load(name);
		ASSERT_NE(manager, nullptr);
		for (int32_t index = 0; index < manager->SpawnsCount(); ++index)
		{
			const Vector3 spawn = manager->GetSpawn(index).GetTransform().Position();
			for (const auto& group : manager->monsterGroups)
			{
				for (const auto& genref : group->genrefs)
				{
					const auto* placement = dynamic_cast<const Zarnok::NPCGenref*>(genref.Get());
					ASSERT_NE(placement, nullptr);
					// Every placement is held to this, whether or not a raid would draw it. Walls
					// are not considered, so a mob behind one must keep the same distance.
					EXPECT_GT(NearestIdleDistance(*placement, spawn), sight)
						<< "mob placement " << placement->id << " and spawn point " << index;
				}
			}
		}
	}
}

TEST_F(MapScenesTest, AMapsPlacementsAreTheSameOnEveryLoadWithTheSameSeed)
{
	// Loads the scene anew on each call, because Generate switches placements off and a second run
	// on the same scene would start from that state.
	const auto activeIds = [this](int seed)
	{
		MapManager* manager = Load("Outskirts");
		std::vector<int32_t> ids;
		if (manager == nullptr)
		{
			// A failed load gives an empty list, which the assertion on the first result catches.
			return ids;
		}
		// Seeded after the load, so draws made while the scene starts cannot shift the result.
		platform::core::GlobalRandom::InitState(seed);
		for (GenrefGroup* group : manager->GenrefGroups())
		{
			group->Generate<Zarnok::Genref>([&ids](Zarnok::Genref& genref) { ids.push_back(genref.id); });
		}
		for (const GenrefGroup* group : manager->GenrefGroups())
		{
			for (const auto& genref : group->genrefs)
			{
				// After the picked ids comes a 1 or a 0 for each placement in map order. Comparing
				// two lists therefore covers the order of the picks as well as what was left on.
				ids.push_back(genref->Object().ActiveSelf() ? 1 : 0);
			}
		}
		return ids;
	};
	const std::vector<int32_t> first = activeIds(2024);
	ASSERT_FALSE(first.empty());
	EXPECT_EQ(activeIds(2024), first);
	EXPECT_NE(activeIds(7), first);
}

} // namespace
