/*
 * Draws the aiming fan and fits its length to the surroundings. Setters record the wanted angle,
 * reach and colour; each update then eases the colour and, while enabled, casts a fan of rays,
 * derives a target length from the hits and moves the drawn length toward it. Drawing is split
 * between the disc, which takes the angles and colour, and its container, whose scale is the
 * length.
 */
#include "match/combat/SpreadSector.h"

#include "match/combat/SpreadRaycaster.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Disc.h"

#include <algorithm>

namespace Zarnok
{

using platform::math::Color;
using platform::math::Mathf;

namespace
{
// A starting reservation, not a limit: the buffer grows when a wide fan returns more hits.
constexpr std::size_t HitsCapacity = 20;
constexpr float FanHeight = 0.05f;
constexpr float FanAlpha = 0.6f;
} // namespace

SpreadSector& SpreadSector::CreateUnder(platform::core::SceneObject& parent, platform::core::Transform& startPoint)
{
	platform::core::SceneObject& sectorObject = platform::core::SceneObject::Create("SpreadSector", &parent);
	platform::core::SceneObject& container = platform::core::SceneObject::Create("Fill", &sectorObject);
	// Lays the disc's plane on the ground with its +y along the parent's forward.
	container.GetTransform().SetLocalPosition({0.0f, FanHeight, 0.0f});
	container.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
	platform::render::Disc& pie = container.AddComponent<platform::render::Disc>();
	pie.SetType(platform::render::DiscType::Pie);
	pie.SetColor(Color::Clear());
	SpreadSector& sector = sectorObject.AddComponent<SpreadSector>();
	sector.fill = &pie;
	sector.fillContainer = &container.GetTransform();
	sector.startPoint = &startPoint;
	sector.rayAngleStep = 5.0f;
	// Walls and props of the map; the floor and the units do not cut the fan.
	sector.layerMaskDistCut = 1u << platform::core::LayerMask::NameToLayer("Default");
	sector.hitOffset = 0.3f;
	sector.distanceDamping = 10.0f;
	sector.colorDamping = 10.0f;
	sector.colorFadeDamping = 6.0f;
	// Both alpha keys are equal, so the attack factor shifts the colour from white to red without
	// changing the translucency.
	sector.gradient =
		platform::core::Gradient({{Color(1.0f, 1.0f, 1.0f, 1.0f), 0.0f}, {Color(1.0f, 0.1f, 0.1f, 1.0f), 1.0f}},
	                             {{FanAlpha, 0.0f}, {FanAlpha, 1.0f}}, platform::core::GradientMode::Blend);
	return sector;
}

SpreadSector::SpreadSector()
{
	hitsBuffer.reserve(HitsCapacity);
}

void SpreadSector::SetAngle(float angle)
{
	spreadAngle = angle;
	RedrawBorders();
}

void SpreadSector::SetDistance(float newDistance)
{
	maxDistance = newDistance;
	// A shorter reach lowers the target at once, while a longer one raises it at the next enabled
	// step; the drawn length is left to ease there.
	targetDistance = Mathf::Clamp(targetDistance, 0.0f, newDistance);
	RedrawBorders();
}

void SpreadSector::SetDistanceNow(float newDistance)
{
	SetDistance(newDistance);
	targetDistance = newDistance;
	distance = newDistance;
	RedrawBorders();
}

// Enabling leaves the target colour alone, so after a disable the fill stays transparent until
// SetAttackColorCof is called.
void SpreadSector::Enable(bool value)
{
	enabled = value;
	if (!value)
	{
		SetAttackColorCof(0.0f);
		// Must follow the call above, which sets the target alpha from the gradient.
		targetFillColor.a = 0.0f;
	}
}

void SpreadSector::SetAttackColorCof(float value)
{
	targetFillColor = gradient.Evaluate(value);
}

void SpreadSector::Update()
{
	Step(platform::core::Time::DeltaTime());
}

void SpreadSector::Step(float deltaTime)
{
	if (startPoint == nullptr || maxDistance == 0.0f || rayAngleStep == 0.0f)
	{
		return;
	}
	// Runs before the enabled check so that a disabled fan can still fade out.
	ColorStep(deltaTime);
	if (!enabled)
	{
		return;
	}
	const int raysCount =
		SpreadRaycaster::SpreadRaycastAllRays(layerMaskDistCut, triggerDistCut, hitsBuffer, startPoint->Position(),
	                                          startPoint->Forward(), spreadAngle, rayAngleStep, maxDistance);
	notEmptyHitsCount = static_cast<int>(hitsBuffer.size());
	maxHitDistance = 0.0f;
	for (const platform::physics::RaycastHit& hit : hitsBuffer)
	{
		maxHitDistance = std::max(maxHitDistance, hit.distance);
	}
	allHit = notEmptyHitsCount == raysCount;
	// One unblocked ray is enough to keep the full reach. When all are blocked, a farthest hit at
	// 4 with an offset of 0.3 gives 3.7, and a hit closer than the offset is clamped to 0.
	targetDistance = Mathf::Clamp(allHit ? maxHitDistance - hitOffset : maxDistance, 0.0f, maxDistance);
	// At damping 10, a frame of 0.02 s closes a fifth of the gap; the clamp makes a frame of 0.1 s
	// or longer land on the target instead of overshooting.
	distance = Mathf::Lerp(distance, targetDistance, Mathf::Clamp01(distanceDamping * deltaTime));
	RedrawBorders();
	ColorStep(deltaTime);
}

void SpreadSector::ColorStep(float deltaTime)
{
	const float rate = enabled ? colorDamping : colorFadeDamping;
	fillColor = Color::Lerp(fillColor, targetFillColor, Mathf::Clamp01(rate * deltaTime));
	if (fill != nullptr)
	{
		fill->SetColor(fillColor);
	}
}

void SpreadSector::RedrawBorders()
{
	// The pie is centred on local +y, the container's forward on the ground.
	if (fill != nullptr)
	{
		// Half the opening goes to each side of 90 degrees, so a spread of 60 runs from 60 to 120.
		fill->SetAngleStart(90.0f - spreadAngle / 2.0f);
		fill->SetAngleEnd(90.0f + spreadAngle / 2.0f);
	}
	if (fillContainer != nullptr)
	{
		fillContainer->SetLocalScale({distance, distance, distance});
	}
}

} // namespace Zarnok
