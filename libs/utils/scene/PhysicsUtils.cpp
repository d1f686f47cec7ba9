/*
 * Casts a sphere from one origin in evenly stepped horizontal directions and records the angles,
 * in degrees, of the casts that hit or, in the inverse form, of those that hit nothing. Both
 * public methods forward to CircleSphereCast and differ only in that flag. Every cast is given the
 * same hitsBuffer, and only its hit count is used here.
 */
#include "libs/utils/scene/PhysicsUtils.h"

#include "platform/physics/Physics.h"

#include <cmath>
#include <stdexcept>

namespace OlvernLib::Utilities
{

using platform::physics::Physics;
using platform::physics::QueryTriggerInteraction;

int PhysicsUtils::CircleSphereCastNonAlloc(Vector3 origin, float sphereRadius, float castRadius, std::uint32_t castMask,
                                           std::span<RaycastHit> hitsBuffer, std::span<float> results, int spheresCount)
{
	return CircleSphereCast(origin, sphereRadius, castRadius, castMask, hitsBuffer, results, spheresCount, false);
}

int PhysicsUtils::CircleSphereCastInverseNonAlloc(Vector3 origin, float sphereRadius, float castRadius,
                                                  std::uint32_t castMask, std::span<RaycastHit> hitsBuffer,
                                                  std::span<float> results, int spheresCount)
{
	return CircleSphereCast(origin, sphereRadius, castRadius, castMask, hitsBuffer, results, spheresCount, true);
}

int PhysicsUtils::CircleSphereCast(Vector3 origin, float sphereRadius, float castRadius, std::uint32_t castMask,
                                   std::span<RaycastHit> hitsBuffer, std::span<float> results, int spheresCount,
                                   bool inverse)
{
	const int count = spheresCount < 2 ? 2 : spheresCount;
	// Integer division keeps the angles whole: 7 casts give a step of 51 and a last angle of 306.
	const int step = 360 / count;
	int recorded = 0;
	for (int i = 0; i < count; ++i)
	{
		const int angle = step * i;
		const float radians = static_cast<float>(angle) * 0.017453292f;
		// Angle 0 points along +z and 90 along +x.
		const Vector3 direction{std::sin(radians), 0.0f, std::cos(radians)};
		const int hits = Physics::SphereCastNonAlloc(origin, sphereRadius, direction, castRadius, castMask,
		                                             QueryTriggerInteraction::UseGlobal, hitsBuffer);
		// True for a hit in the normal form and for a miss in the inverse form.
		if ((hits > 0) != inverse)
		{
			if (static_cast<std::size_t>(i) >= results.size())
			{
				throw std::out_of_range("PhysicsUtils: results is too short for the ring of casts");
			}
			// The slot is the cast's index, not the next free one, and slots of other casts keep
			// their old value. With 4 casts hitting at 1 and 3, results[1] is 90, results[3] is
			// 270 and the return value is 2.
			results[static_cast<std::size_t>(i)] = static_cast<float>(angle);
			++recorded;
		}
	}
	return recorded;
}

} // namespace OlvernLib::Utilities
