#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastBatch.h"

#include <cstdint>
#include <span>
#include <vector>

namespace FOW
{

/// A hideable as the ray jobs see it: its centre on the ground plane (world x, z) and its disc radius.
struct HiderData
{
	float x = 0.0f;
	float z = 0.0f;
	float radius = 0.0f;
};

/// The visibility mesh of one revealer, in the revealer's local space.
struct FanMesh
{
	std::vector<platform::math::Vector3> vertices;
	std::vector<std::uint32_t> indices;
};

/// Extra reach past a ray's end within which a hideable's centre still counts as seen.
inline constexpr float HiderReachPadding = 0.5f;

/// True when viewAngle is 360 degrees up to rounding.
bool IsFullCircle(float viewAngle);
/// Rays of a fan: viewAngle * resolution rounded half to even, one less for a full circle.
int FanRayCount(float viewAngle, float resolution);
/// Fills commands with the fan's rays from +viewAngle/2 (towards the right of forward) stepping by -viewAngle/N;
/// trigger colliders are ignored.
void FillFanCommands(platform::math::Vector3 eye, platform::math::Vector3 forward, float viewAngle,
                     float viewRadius, std::uint32_t obstacleMask,
                     std::span<platform::physics::RaycastCommand> commands);
/// How far a ray sees: to its hit (0 when it starts inside a collider), else its whole distance.
float RayReach(const platform::physics::RaycastCommand& command, const platform::physics::RaycastResult& result);
/// Vertex 0 at the local origin, vertex k+1 at the end of ray k; one triangle between each pair of neighbouring
/// rays, plus the one closing the circle when closed is set.
void BuildFanMesh(std::span<const platform::physics::RaycastCommand> commands,
                  std::span<const platform::physics::RaycastResult> results,
                  const platform::math::Matrix4x4& worldToLocal, bool closed, FanMesh& mesh);
/// Whether any ray of the fan reaches the hideable's disc on the ground plane (heights ignored).
bool FanReachesHider(std::span<const platform::physics::RaycastCommand> commands,
                     std::span<const platform::physics::RaycastResult> results, const HiderData& hider);

} // namespace FOW
