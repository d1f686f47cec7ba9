#pragma once

#include "platform/core/Component.h"

#include <memory>

namespace platform::nav
{
class NavMesh;
}

namespace Zarnok
{

/// The navigation mesh of a map scene, built from the map's walkable colliders (layers Default and Terrain) when
/// the scene starts and made the mesh agents use until the scene goes. A failed build is logged and leaves no mesh.
/// Main thread only.
class MapNavMesh final : public platform::core::Component
{
public:
	MapNavMesh();
	~MapNavMesh() override;

	/// Agent radius in metres the walkable area keeps from walls.
	float agentRadius = 0.4f;
	/// Highest step in metres an agent walks up.
	float agentClimb = 0.4f;
	/// Steepest walkable slope in degrees.
	float agentSlope = 40.0f;

	/// The built mesh; nullptr before the start or after a failed build.
	platform::nav::NavMesh* Mesh() const { return navMesh.get(); }

protected:
	void Start() override;

private:
	std::unique_ptr<platform::nav::NavMesh> navMesh;
};

} // namespace Zarnok
