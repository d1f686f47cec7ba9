/*
 * Draws a point in an object's wandering area: two offsets along its sides for a rectangle, or a
 * point of the unit circle scaled by a random distance for a circle.
 */
#include "match/world/MobIdlePlaces.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace Zarnok
{

platform::math::Vector3 WanderingBounds::GetRandomPosition(platform::core::Random& random) const
{
	const platform::core::Transform& transform = GetTransform();
	if (shape == Shape::Rectangle)
	{
		const float a = random.Range(-rectangleSize.x / 2.0f, rectangleSize.x / 2.0f);
		const float b = random.Range(-rectangleSize.y / 2.0f, rectangleSize.y / 2.0f);
		return transform.Position() + transform.Rotation() * platform::math::Vector3(a, 0.0f, b);
	}
	const platform::math::Vector2 inside = random.InsideUnitCircle();
	const float scale = random.Range(0.0f, circleRadius);
	// The offset skips the object's rotation; its length stays within circleRadius because inside
	// is at most 1 long.
	return transform.Position() + platform::math::Vector3(inside.x, 0.0f, inside.y) * scale;
}

} // namespace Zarnok
