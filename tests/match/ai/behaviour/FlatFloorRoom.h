#pragma once

#include "match/ai/behaviour/AiTaskTypes.h"
#include "platform/core/Resources.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"

#include <gtest/gtest.h>

#include <memory>

namespace AiTest
{

/// A flat 60 m navigation floor around the origin, made the active mesh; nullptr (with a test failure) when it
/// does not build.
inline std::unique_ptr<platform::nav::NavMesh> ActivateFlatFloor()
{
	platform::nav::NavMeshGeometry floor;
	const platform::math::Vector3 corners[] = {{-30, 0, -30}, {-30, 0, 30}, {30, 0, 30}, {30, 0, -30}};
	const int triangles[] = {0, 1, 2, 0, 2, 3};
	EXPECT_TRUE(floor.AddTriangles(corners, triangles, true));
	platform::nav::NavMeshBuildResult built = platform::nav::NavMesh::Build(floor, {});
	EXPECT_NE(built.navMesh, nullptr) << built.error;
	platform::nav::NavMesh::SetActive(built.navMesh.get());
	return std::move(built.navMesh);
}

/// The armed heroes on the flat floor, with the shipped data and the AI's tasks.
class FlatFloorRoom : public WeaponsTest::ArmedHeroesRoom
{
protected:
	void SetUp() override
	{
		mesh = ActivateFlatFloor();
		ASSERT_NE(mesh, nullptr);
		ArmedHeroesRoom::SetUp();
		Zarnok::RegisterAiTaskTypes();
		platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
	}
	void TearDown() override { platform::nav::NavMesh::SetActive(nullptr); }

	std::unique_ptr<platform::nav::NavMesh> mesh;
};

} // namespace AiTest
