#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <span>

namespace OlvernLib::Utilities
{

/// Sphere-cast helpers over the current engine's colliders. Main thread only.
struct PhysicsUtils
{
	using Vector3 = platform::math::Vector3;
	using RaycastHit = platform::physics::RaycastHit;

	/// origin + direction * hitDistance: the centre of a cast sphere when it hits at that distance.
	static Vector3 SphereCastPivot(Vector3 origin, Vector3 direction, float hitDistance)
	{
		return origin + direction * hitDistance;
	}
	/// Casts spheresCount (at least 2) spheres outwards on the ground plane at headings 0, step, 2 step, ...
	/// (step = 360 / count in whole degrees); results[i] = heading of cast i when it hit something. hitsBuffer
	/// keeps the last cast's hits. Returns how many were recorded. Throws std::out_of_range when results is too
	/// short for a recorded index.
	static int CircleSphereCastNonAlloc(Vector3 origin, float sphereRadius, float castRadius, std::uint32_t castMask,
	                                    std::span<RaycastHit> hitsBuffer, std::span<float> results,
	                                    int spheresCount = 8);
	/// The same, recording the headings whose cast hit nothing.
	static int CircleSphereCastInverseNonAlloc(Vector3 origin, float sphereRadius, float castRadius,
	                                           std::uint32_t castMask, std::span<RaycastHit> hitsBuffer,
	                                           std::span<float> results, int spheresCount = 8);

private:
	static int CircleSphereCast(Vector3 origin, float sphereRadius, float castRadius, std::uint32_t castMask,
	                            std::span<RaycastHit> hitsBuffer, std::span<float> results, int spheresCount,
	                            bool inverse);
};

} // namespace OlvernLib::Utilities
