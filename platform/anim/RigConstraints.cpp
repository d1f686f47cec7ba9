/*
 * Adjusts bone rotations after animation, either bending a two-bone chain towards a target or
 * turning one object to face it. Each component registers its Solve with AnimationSystem in the
 * Constraints stage while enabled, and Solve can also be called directly. Both solvers start from
 * the rotation they find and blend from it by the clamped weight.
 */
#include "platform/anim/RigConstraints.h"

#include "platform/anim/internal/AnimationSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::anim
{
namespace
{

constexpr float MinLength = 1e-5f;

// Law of cosines: the angle between sides a and b, opposite side c. Sides 1, 1 and 1 give a cosine
// of 0.5 and so 60 degrees. The clamp keeps rounding from pushing the cosine outside the domain of
// acos; a and b must not be 0.
float InteriorAngleDegrees(float a, float b, float c)
{
	const float cosine = std::clamp((a * a + b * b - c * c) / (2.0f * a * b), -1.0f, 1.0f);
	return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

} // namespace

// Works in two steps, first bending mid so that the tip is at the right distance from the root,
// then swinging the root to aim it. This relies on tip moving with mid, and mid with root.
bool TwoBoneIKConstraint::Solve()
{
	core::Transform* rootBone = root.Get();
	core::Transform* midBone = mid.Get();
	core::Transform* tipBone = tip.Get();
	core::Transform* goal = target.Get();
	if (rootBone == nullptr || midBone == nullptr || tipBone == nullptr || goal == nullptr)
	{
		return false;
	}
	const math::Vector3 rootPosition = rootBone->Position();
	const math::Vector3 toRoot = rootPosition - midBone->Position();
	const math::Vector3 toTip = tipBone->Position() - midBone->Position();
	const float upper = toRoot.Magnitude();
	const float lower = toTip.Magnitude();
	// Both lengths are divisors in InteriorAngleDegrees, so this must come before any rotation is
	// changed.
	if (upper < MinLength || lower < MinLength)
	{
		return false;
	}
	const float blend = std::clamp(weight, 0.0f, 1.0f);
	const math::Quaternion rootBefore = rootBone->Rotation();
	const math::Quaternion midBefore = midBone->Rotation();
	const math::Quaternion midLocalBefore = midBone->LocalRotation();
	// Bend: set the interior angle at the mid joint for the wanted root-to-tip distance.
	const float reach = std::clamp(math::Vector3::Distance(rootPosition, goal->Position()),
	                               std::abs(upper - lower) + MinLength, upper + lower - MinLength);
	math::Vector3 axis = math::Vector3::Cross(toRoot, toTip);
	if (axis.Magnitude() < MinLength)
	{
		axis = math::Vector3::Cross(toRoot, rootBone->Right()); // straight chain: bend about the root's right axis
	}
	const float current = math::Vector3::Angle(toRoot, toTip);
	// The reach was clamped to what the bones can form. With two bones of length 1, a target 5
	// away is treated as just under 2, giving an almost straight joint.
	const float wanted = InteriorAngleDegrees(upper, lower, reach);
	// The axis is toRoot cross toTip, so a positive angle opens the joint. Going from 120 to 90
	// degrees turns by -30 and closes it.
	midBone->SetRotation(math::Quaternion::AngleAxis(wanted - current, axis.Normalized()) * midBefore);
	// Swing: turn the root so that the tip lies on the line to the target.
	const math::Quaternion swing =
		math::Quaternion::FromToRotation(tipBone->Position() - rootPosition, goal->Position() - rootPosition);
	// The swing was measured from the tip position after the bend, so the two steps cannot be
	// exchanged.
	rootBone->SetRotation(swing * rootBefore);
	if (blend < 1.0f)
	{
		const math::Quaternion rootSolved = rootBone->Rotation();
		const math::Quaternion midLocalSolved = midBone->LocalRotation();
		rootBone->SetRotation(math::Quaternion::Slerp(rootBefore, rootSolved, blend));
		// Mid is blended in local space because its world rotation also changes with the root,
		// which has just been set to its blended value.
		midBone->SetLocalRotation(math::Quaternion::Slerp(midLocalBefore, midLocalSolved, blend));
	}
	return true;
}

void TwoBoneIKConstraint::OnEnable()
{
	internal::AnimationSystem::Add(
		*this, [](core::Component& self, float) { static_cast<TwoBoneIKConstraint&>(self).Solve(); },
		internal::AnimationStage::Constraints);
}

void TwoBoneIKConstraint::OnDisable()
{
	internal::AnimationSystem::Remove(*this);
}

bool AimConstraint::Solve()
{
	core::Transform* goal = target.Get();
	if (goal == nullptr)
	{
		return false;
	}
	const math::Vector3 direction = goal->Position() - GetTransform().Position();
	// A direction of almost no length gives LookRotation nothing to face.
	if (direction.Magnitude() < MinLength)
	{
		return false;
	}
	const math::Quaternion aimed = math::Quaternion::LookRotation(direction);
	// Blends from the present rotation, so repeated calls add up unless the pose is reset between
	// them: at weight 0.5, an error of 90 degrees becomes 45, then 22.5.
	GetTransform().SetRotation(
		math::Quaternion::Slerp(GetTransform().Rotation(), aimed, std::clamp(weight, 0.0f, 1.0f)));
	return true;
}

void AimConstraint::OnEnable()
{
	internal::AnimationSystem::Add(
		*this, [](core::Component& self, float) { static_cast<AimConstraint&>(self).Solve(); },
		internal::AnimationStage::Constraints);
}

void AimConstraint::OnDisable()
{
	internal::AnimationSystem::Remove(*this);
}

} // namespace platform::anim
