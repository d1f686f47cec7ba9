/*
 * Turns a death into a fall direction for the model's animator. Attach caches the BodyShape that
 * tells on which side the killer stands; OnDied flips that side, probes for walls with WallOffset,
 * lets FallDirection pick the final side and writes it as DieX and DieZ. The floats are set before
 * PlayDeath raises Dead, so they are in place when the death state starts.
 */
#include "match/combat/weapons/DeathDirectionalAnimationLayer.h"

#include "match/combat/weapons/DeathPose.h"
#include "match/combat/weapons/FallDirection.h"
#include "match/world/Unit.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace Zarnok
{

using platform::math::Vector3;

void DeathDirectionalAnimationLayer::Attach(Unit& unit)
{
	DeathAnimationLayer::Attach(unit);
	bodyShape = unit.GetComponent<BodyShape>();
}

void DeathDirectionalAnimationLayer::Detach(Unit& unit)
{
	DeathAnimationLayer::Detach(unit);
	bodyShape = nullptr;
}

std::optional<float> DeathDirectionalAnimationLayer::WallOffset(BodySide side) const
{
	const platform::core::Transform& root = Root();
	Vector3 direction = root.Forward();
	switch (side)
	{
		case BodySide::Back:
			direction = -root.Forward();
			break;
		case BodySide::Right:
			direction = root.Right();
			break;
		case BodySide::Left:
			direction = -root.Right();
			break;
		case BodySide::Front:
		case BodySide::NONE:
			break;
	}
	// Flattened so that a tilted root still probes horizontally.
	direction.y = 0.0f;
	const auto hit =
		platform::physics::Physics::Raycast(root.Position() + Vector3{0.1f, 0.1f, 0.1f}, direction, WallProbeDistance,
	                                        wallsLayerMask, platform::physics::QueryTriggerInteraction::Ignore);
	return hit.has_value() ? std::optional<float>(hit->distance) : std::nullopt;
}

int DeathDirectionalAnimationLayer::VariationsOf(BodySide fall) const
{
	switch (fall)
	{
		case BodySide::Back:
			return backDeathVariationsCount;
		case BodySide::Left:
			return leftDeathVariationsCount;
		case BodySide::Right:
			return rightDeathVariationsCount;
		case BodySide::Front:
		case BodySide::NONE:
			break;
	}
	return frontDeathVariationsCount;
}

void DeathDirectionalAnimationLayer::OnDied(const DamageInfoValidated& info)
{
	platform::anim::Animator* animator = ModelAnimator();
	if (animator == nullptr)
	{
		LayDown(Root());
		PlayDeathSound();
		return;
	}
	BodySide side = BodySide::NONE;
	if (const auto* killer = dynamic_cast<const Unit*>(info.Source); killer != nullptr && bodyShape != nullptr)
	{
		side = bodyShape->TryEvaluatePosition(killer->position).value_or(BodySide::NONE);
	}
	// A source that is not a Unit, or a missing BodyShape, leaves NONE, which is probed and played
	// as Front.
	const BodySide fall = FallDirection::Opposite(side);
	// The half chance is drawn only when the fall side is blocked. With a wall behind and
	// clockwise true, Corrected tries Left, then Front, then Right.
	const bool clockwise = WallOffset(fall).has_value() && DrawHalfChance();
	const BodySide corrected =
		FallDirection::Corrected(fall, clockwise, [this](BodySide probed) { return WallOffset(probed); });
	const FallDirection::Direction direction = FallDirection::LocalDirection(corrected);
	animator->SetFloat("DieX", direction.X);
	animator->SetFloat("DieZ", direction.Z);
	animator->SetFloat("Variation", DrawVariation(VariationsOf(fall)));
	PlayDeath(*animator);
	PlayDeathSound();
}

} // namespace Zarnok
