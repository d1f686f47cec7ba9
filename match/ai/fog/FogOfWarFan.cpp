/*
 * Holds the geometry of a revealer's view as free functions without shared state. FillFanCommands
 * lays out the rays, and their raycast results then feed both BuildFanMesh, for the visible area,
 * and FanReachesHider, for the test against a hideable. Commands and results are parallel: entry k
 * of one belongs to entry k of the other.
 */
#include "match/ai/fog/FogOfWarFan.h"

#include "libs/utils/GeometryUtils.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace FOW
{

using platform::math::Quaternion;
using platform::math::Vector2;
using platform::math::Vector3;
using platform::physics::RaycastCommand;
using platform::physics::RaycastResult;

bool IsFullCircle(float viewAngle)
{
	// Near 360 the tolerance is about 0.00036 degrees, so 359.9999 counts as full and 359.999 does
	// not.
	const float tolerance = std::max(1e-6f * std::max(std::fabs(viewAngle), 360.0f),
	                                 8.0f * std::numeric_limits<float>::denorm_min());
	return std::fabs(viewAngle - 360.0f) < tolerance;
}

int FanRayCount(float viewAngle, float resolution)
{
	// At 0.5 rays per degree, 120 degrees give 60 rays; 5 degrees give 2.5, rounded to 2, and 7
	// give 3.5, rounded to 4. A full circle gives 180 - 1 = 179.
	const int count = static_cast<int>(std::nearbyint(viewAngle * resolution)); // default mode: half to even
	return IsFullCircle(viewAngle) ? count - 1 : count;
}

void FillFanCommands(Vector3 eye, Vector3 forward, float viewAngle, float viewRadius, std::uint32_t obstacleMask,
                     std::span<RaycastCommand> commands)
{
	// The count is the divisor of the step below.
	if (commands.empty())
	{
		return;
	}
	// Dividing by the count keeps a full circle from casting its first ray twice: four rays over
	// 360 degrees point at 180, 90, 0 and -90.
	const float stepAngle = viewAngle / static_cast<float>(commands.size());
	const Vector3 first = Quaternion::AngleAxis(viewAngle * 0.5f, Vector3::Up()) * forward;
	for (std::size_t k = 0; k < commands.size(); ++k)
	{
		// Each direction from the first one, so rounding does not pile up along the fan. Trigger volumes (sensors,
		// zones) do not block sight.
		const float angle = -stepAngle * static_cast<float>(k);
		commands[k] = RaycastCommand{eye, Quaternion::AngleAxis(angle, Vector3::Up()) * first, viewRadius,
		                             obstacleMask, platform::physics::QueryTriggerInteraction::Ignore};
	}
}

float RayReach(const RaycastCommand& command, const RaycastResult& result)
{
	return result.hasHit ? result.hit.distance : command.distance;
}

void BuildFanMesh(std::span<const RaycastCommand> commands, std::span<const RaycastResult> results,
                  const platform::math::Matrix4x4& worldToLocal, bool closed, FanMesh& mesh)
{
	const std::size_t rays = commands.size();
	mesh.vertices.resize(rays + 1);
	mesh.vertices[0] = Vector3::Zero();
	for (std::size_t k = 0; k < rays; ++k)
	{
		const Vector3 end = commands[k].from + commands[k].direction * RayReach(commands[k], results[k]);
		mesh.vertices[k + 1] = worldToLocal.MultiplyPoint3x4(end);
	}
	// Cleared before the early return, so a reused mesh keeps no old triangles when there are too
	// few rays.
	mesh.indices.clear();
	if (rays < 2)
	{
		return;
	}
	mesh.indices.reserve(3 * rays);
	// Four rays give (0,2,1), (0,3,2) and (0,4,3); closing adds (0,1,4), which has the same
	// winding.
	for (std::uint32_t k = 2; k <= rays; ++k)
	{
		mesh.indices.insert(mesh.indices.end(), {0u, k, k - 1});
	}
	if (closed)
	{
		mesh.indices.insert(mesh.indices.end(), {0u, 1u, static_cast<std::uint32_t>(rays)});
	}
}

bool FanReachesHider(std::span<const RaycastCommand> commands, std::span<const RaycastResult> results,
                     const HiderData& hider)
{
	if (commands.empty())
	{
		return false;
	}
	const Vector2 centre{hider.x, hider.z};
	const Vector2 eye{commands[0].from.x, commands[0].from.z};
	// The first ray speaks for the fan, since all share one eye and length. The disc's radius is
	// not added: with a length of 15, a centre 15.6 away is rejected however large its disc.
	if (Vector2::Distance(eye, centre) > commands[0].distance + HiderReachPadding)
	{
		return false;
	}
	for (std::size_t k = 0; k < commands.size(); ++k)
	{
		const RaycastCommand& ray = commands[k];
		// A ray stopped by a wall at 6 is tested up to 6.5.
		const float reach = RayReach(ray, results[k]) + HiderReachPadding;
		float enter = 0.0f;
		float leave = 0.0f;
		if (GeometryUtils::TestLineCircle2D({ray.from.x, ray.from.z}, {ray.direction.x, ray.direction.z}, reach,
		                                    centre, hider.radius, enter, leave))
		{
			return true;
		}
	}
	return false;
}

} // namespace FOW
