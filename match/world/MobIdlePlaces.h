#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform::core
{
class Random;
class SceneObject;
}

namespace Zarnok
{

/// What a mob does while it has no target.
enum class MobIdleBehaviour : int32_t
{
	None = 0,
	WanderingAnywhere = 1,
	WanderingInbounds = 2,
	Patrolling = 3,
};

/// The points a patrolling mob walks, in order (then from the first again).
class PatrolRoute final : public platform::core::Component
{
public:
	std::vector<platform::core::Handle<platform::core::SceneObject>> points;
};

/// An area a mob wanders in: a rectangle (turned with the object) or a circle around the object's position.
class WanderingBounds final : public platform::core::Component
{
public:
	enum class Shape : int32_t
	{
		Rectangle = 0,
		Circle = 1,
	};

	Shape shape = Shape::Rectangle;
	/// Metres along the object's x and z.
	platform::math::Vector2 rectangleSize{2.0f, 2.0f};
	/// Metres.
	float circleRadius = 2.0f;

	/// A point inside the area, drawn from random: uniform in the rectangle; in the circle, a random direction times
	/// a distance that is the product of two uniform draws, so points gather near the centre.
	platform::math::Vector3 GetRandomPosition(platform::core::Random& random) const;
};

} // namespace Zarnok
