/*
 * Draws one arc on a child object and turns this object so that the arc points at a chosen world
 * direction. PointAlong stores the rotation, and FixedUpdate writes it again on each physics step,
 * which undoes any turn inherited from a parent.
 */
#include "match/world/DamageTrail.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/render/Disc.h"

namespace Zarnok
{

namespace
{
/// Just above the floor, under the units.
constexpr float ArcHeight = 0.06f;
const platform::math::Color ArcColor(1.0f, 0.12f, 0.08f, 1.0f);
} // namespace

void DamageTrail::Awake()
{
	platform::core::SceneObject& arc = platform::core::SceneObject::Create("Arc", &Object());
	// Lays the disc's plane on the ground with its +y along this object's forward.
	arc.GetTransform().SetLocalPosition({0.0f, ArcHeight, 0.0f});
	arc.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
	renderer = &arc.AddComponent<platform::render::Disc>();
	renderer->SetType(platform::render::DiscType::Arc);
	renderer->SetRadius(Radius);
	renderer->SetThickness(Thickness);
	// The angle 90 is the disc's +y, so the arc is centred on forward: 90 - 20 = 70 to 90 + 20 =
	// 110 degrees.
	renderer->SetAngleStart(90.0f - ArcDegrees / 2.0f);
	renderer->SetAngleEnd(90.0f + ArcDegrees / 2.0f);
	Reset();
}

void DamageTrail::FixedUpdate()
{
	GetTransform().SetRotation(orientation);
}

void DamageTrail::UpdateDisplay(float alpha)
{
	if (renderer != nullptr)
	{
		platform::math::Color color = ArcColor;
		color.a = alpha;
		renderer->SetColor(color);
	}
}

void DamageTrail::PointAlong(platform::math::Vector3 direction)
{
	direction.y = 0.0f;
	// A direction that is zero once flattened has no heading, so the last orientation stays.
	if (direction.SqrMagnitude() > 0.0f)
	{
		orientation = platform::math::Quaternion::LookRotation(direction, platform::math::Vector3::Up());
	}
	GetTransform().SetRotation(orientation);
}

void DamageTrail::Reset()
{
	lifetime = 0.0f;
	UpdateDisplay(0.0f);
}

} // namespace Zarnok
