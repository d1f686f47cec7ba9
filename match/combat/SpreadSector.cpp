#include "match/combat/SpreadSector.h"

#include "match/combat/SpreadRaycaster.h"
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
constexpr std::size_t HitsCapacity = 20;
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

void SpreadSector::Enable(bool value)
{
	enabled = value;
	if (!value)
	{
		SetAttackColorCof(0.0f);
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
	targetDistance = Mathf::Clamp(allHit ? maxHitDistance - hitOffset : maxDistance, 0.0f, maxDistance);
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
		fill->SetAngleStart(90.0f - spreadAngle / 2.0f);
		fill->SetAngleEnd(90.0f + spreadAngle / 2.0f);
	}
	if (fillContainer != nullptr)
	{
		fillContainer->SetLocalScale({distance, distance, distance});
	}
}

} // namespace Zarnok
