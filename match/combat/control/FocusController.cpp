/*
 * Turns the raid's unit list into one focused target per frame. UpdateTarget filters the list with
 * IsCandidate, weighs what is left with CalculateWeight, stores the winner as best and passes it
 * to SetFocused, which compares it with the previous focus and raises the matching event. The
 * previous focus also feeds back into the weights, so a pick depends on the one before it.
 */
#include "match/combat/control/FocusController.h"

#include "match/combat/IFocusable.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace Zarnok
{

using platform::math::Mathf;
using platform::math::Vector2;
using platform::math::Vector3;

namespace
{

/// 1 at zero, falling to 0 at limit and beyond; 0 when limit is 0.
float Score(float value, float limit)
{
	// With a limit of 20, a value of 5 gives (5 - 20) / -20 = 0.75, and 25 gives -0.25, clamped to
	// 0.
	return limit != 0.0f ? Mathf::Clamp01((value - limit) / (0.0f - limit)) : 0.0f;
}

} // namespace

void FocusController::Awake()
{
	hero = Object().GetComponentInParent<Unit>();
}

void FocusController::Setup(const std::vector<Unit*>& units, const IFogVisibility* fog)
{
	allUnits = &units;
	fogVisibility = fog;
}

void FocusController::Update()
{
	UpdateTarget();
}

bool FocusController::IsCandidate(const Unit& unit, Vector3 facing) const
{
	if (&unit == hero || (fogVisibility != nullptr && fogVisibility->IsHidden(unit)) || !unit.CanBeFocused())
	{
		return false;
	}
	const VitalityComponent* vitality = unit.Vitality();
	if (vitality == nullptr || !vitality->IsAlive())
	{
		return false;
	}
	const float visionCone = fogVisibility != nullptr ? fogVisibility->VisionCone() : DefaultVisionCone;
	const float visionCircle = fogVisibility != nullptr ? fogVisibility->VisionCircle() : 0.0f;
	// Angle and range are measured on the ground plane, so a height difference doesn't affect
	// them.
	const Vector2 offset(unit.position.x - hero->position.x, unit.position.z - hero->position.z);
	const float angle = Vector2::Angle({facing.x, facing.z}, offset);
	// The cone is a full angle: 120 degrees allows 60 to either side.
	return angle <= visionCone / 2.0f ||
	       (offset.SqrMagnitude() <= visionCircle * visionCircle && angle <= CircleValidAngle);
}

void FocusController::UpdateTarget()
{
	targetableUnits.clear();
	if (hero != nullptr && allUnits != nullptr)
	{
		const Vector3 facing = hero->GetTransform().Forward();
		for (Unit* unit : *allUnits)
		{
			if (unit != nullptr && IsCandidate(*unit, facing))
			{
				targetableUnits.push_back(unit);
			}
		}
	}
	IFocusable* chosen = nullptr;
	float bestWeight = 0.0f;
	for (Unit* candidate : targetableUnits)
	{
		const float weight = CalculateWeight(*candidate);
		// Starting from 0 with a strict comparison, a candidate of zero weight is not chosen, and
		// on a tie the earlier unit in the list wins.
		if (weight > bestWeight)
		{
			bestWeight = weight;
			chosen = candidate;
		}
	}
	best = chosen;
	SetFocused(chosen);
}

float FocusController::CalculateWeight(const IFocusable& candidate) const
{
	const Vector3 toCandidate = candidate.FocusPosition() - hero->position;
	const float distanceScore = Score(toCandidate.Magnitude(), Distance);
	const float angleScore = Score(Vector3::Angle(toCandidate, aimDirection), configuration.Angle);
	float weight = distanceScore * configuration.DistanceFactor + angleScore * configuration.AngleFactor;
	// The bonus makes the choice stable: a rival must outweigh the current target by more than
	// StickyFactor to take over.
	if (&candidate == focused.Get())
	{
		weight += configuration.StickyFactor;
	}
	return weight;
}

void FocusController::SetFocused(IFocusable* newTarget)
{
	IFocusable* old = focused.Get();
	if (old == newTarget)
	{
		return;
	}
	// Stored before the events are raised, so a handler that calls Focused() sees the new target.
	focused = newTarget;
	if (newTarget == nullptr)
	{
		// old can't be null here, because two nulls would have returned above.
		OnFocusLost.Raise(*old);
	}
	else if (old != nullptr)
	{
		OnFocusChanged.Raise(*old, *newTarget);
	}
	else
	{
		OnFocusGain.Raise(*newTarget);
	}
}

} // namespace Zarnok
