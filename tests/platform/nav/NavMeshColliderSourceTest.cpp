/*
 * Sets up a small scene, gathers its colliders into geometry, builds a mesh from that and asks for
 * a path to the far side of a wall. The path has to bend through the gap at the wall's end, which
 * three further boxes would close if they were collected as well.
 */
#include "platform/nav/NavMeshColliderSource.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriangleMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{

using platform::core::LayerMask;
using platform::core::SceneObject;
using platform::math::Vector3;
using namespace platform::nav;
using namespace platform::physics;

TEST(NavMeshColliderSource, BuildsFromTheWalkableLayersOfTheScene)
{
	platform::core::HeadlessApp app;
	const int terrain = LayerMask::NameToLayer("Terrain");
	const int units = LayerMask::NameToLayer("Units");

	const std::array<Vector3, 4> corners{{{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}}};
	const std::array<int, 6> triangles{0, 1, 2, 0, 2, 3};
	std::string error;
	SceneObject& ground = SceneObject::Create("Ground");
	ground.SetLayer(terrain);
	ground.AddComponent<MeshCollider>().SetSharedMesh(TriangleMesh::Create(corners, triangles, error));
	ground.GetTransform().SetPosition({0, 1, 0}); // the mesh is moved by its transform

	// A wall across x = 0 from z = -20 to 10, turned by its transform's scale.
	SceneObject& wall = SceneObject::Create("Wall");
	// Scaled to 1 x 3 x 30 and centred at (0, 2.5, -5), the unit box spans y from 1 to 4 and z
	// from -20 to 10, standing on the ground raised to 1.
	BoxCollider& wallBox = wall.AddComponent<BoxCollider>();
	wallBox.SetSize({1, 1, 1});
	wall.GetTransform().SetPosition({0, 2.5f, -5});
	wall.GetTransform().SetLocalScale({1, 3, 30});

	// Not map geometry: a unit, a trigger and a disabled box, all across the gap.
	for (const char* name : {"Unit", "Trigger", "Disabled"})
	{
		SceneObject& blocker = SceneObject::Create(name);
		BoxCollider& box = blocker.AddComponent<BoxCollider>();
		// Reaches from z = 10 to 20 and so fills the gap up to the ground's edge; a single
		// collected box would leave no way through.
		box.SetSize({1, 3, 10});
		blocker.GetTransform().SetPosition({0, 2.5f, 15});
		if (std::string(name) == "Unit")
		{
			blocker.SetLayer(units);
		}
		// The trigger and the disabled box keep the wall's layer, so only their flag can exclude
		// them; the unit is solid and enabled, so only its layer can.
		box.SetIsTrigger(std::string(name) == "Trigger");
		box.SetEnabled(std::string(name) != "Disabled");
	}

	NavMeshGeometry geometry;
	EXPECT_EQ(AddSceneColliders(geometry, LayerMask::GetMask({"Default", "Terrain"})), 2);
	const NavMeshBuildResult built = NavMesh::Build(geometry, NavMeshBuildSettings{});
	// Checked first because the lines below dereference the mesh.
	ASSERT_EQ(built.error, "");

	NavMeshPath path;
	ASSERT_TRUE(built.navMesh->CalculatePath({-5, 1, -5}, {5, 1, -5}, platform::nav::AllAreas, path));
	EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
	ASSERT_GE(path.Corners().size(), 3u) << "around the wall end";
	EXPECT_GT(path.Corners()[1].z, 10.0f);
	EXPECT_NEAR(path.Corners()[1].y, 1.0f, 0.1f) << "ground height from the moved mesh";
	EXPECT_TRUE(built.navMesh->SamplePosition({0, 1, 15}, 0.1f, platform::nav::AllAreas).hit)
		<< "the unit, trigger and disabled boxes are no obstacles";
}

} // namespace
