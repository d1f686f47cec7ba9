/*
 * Eases the left hand's IK weight toward on or off each frame and writes it to the constraint.
 */
#include "match/combat/weapons/UnitRigController.h"

#include "platform/anim/RigConstraints.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Zarnok
{

platform::core::Transform& UnitRigController::RightPalmPoint() const
{
	platform::core::Transform* palm = rightPalmPoint.Get();
	return palm != nullptr ? *palm : GetTransform();
}

void UnitRigController::Update()
{
	platform::anim::TwoBoneIKConstraint* constraint = leftHandConstraint.Get();
	if (constraint == nullptr)
	{
		return;
	}
	// At 0.02 s and damping 10, a release goes from 1 to 0.8, then 0.64. The clamp prevents
	// overshoot on long frames.
	weight += (targetWeight - weight) *
	          std::clamp(platform::core::Time::DeltaTime() * handsIKWeightDamping, 0.0f, 1.0f);
	constraint->weight = weight;
}

} // namespace Zarnok
