#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::anim
{
class TwoBoneIKConstraint;
}

namespace Zarnok
{

/// The hands of a unit model: the right palm that holds the weapon model, and the left arm's two-bone IK that
/// reaches for the weapon's left grip. The IK weight eases toward its target (1 enabled, 0 released) every frame.
/// Main thread only.
class UnitRigController final : public platform::core::Component
{
public:
	platform::core::Handle<platform::core::Transform> rightPalmPoint;
	/// May be missing (a model without a left arm).
	platform::core::Handle<platform::anim::TwoBoneIKConstraint> leftHandConstraint;
	/// Per second: the weight covers clamp01(delta x damping) of the remaining way each frame.
	float handsIKWeightDamping = 10.0f;

	/// The palm (the model's root when none is set).
	platform::core::Transform& RightPalmPoint() const;
	platform::anim::TwoBoneIKConstraint* LeftHandConstraint() const { return leftHandConstraint.Get(); }

	void SetHandsIKEnabled(bool enabled) { targetWeight = enabled ? 1.0f : 0.0f; }
	float HandsIKWeight() const { return weight; }

protected:
	void Update() override;

private:
	float targetWeight = 1.0f;
	float weight = 1.0f;
};

} // namespace Zarnok
