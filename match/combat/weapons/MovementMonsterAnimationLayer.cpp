/*
 * Each frame eases a stored speed value toward a target taken from the unit's movement controller,
 * then hands it to the virtual Write, which sets the animator's floats. Attach must come first:
 * without a unit there is no movement controller and Update returns before touching the animator.
 * The zombie variant replaces the target and the Write step but shares the easing.
 */
#include "match/combat/weapons/MovementMonsterAnimationLayer.h"

#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Zarnok
{

const UnitMovementController* MovementMonsterAnimationLayer::Movement() const
{
	const Unit* owner = unit.Get();
	return owner != nullptr ? owner->MovementController() : nullptr;
}

void MovementMonsterAnimationLayer::Attach(Unit& attached)
{
	unit = &attached;
	if (const UnitMovementController* movement = Movement())
	{
		// Starts on the target itself, so a creature that is already moving when attached does not
		// ease up from 0.
		currentNormSpeed = TargetNormSpeed(movement->CurrentSpeedNormalized());
	}
}

void MovementMonsterAnimationLayer::Detach(Unit& /*unit*/)
{
	unit = nullptr;
}

void MovementMonsterAnimationLayer::Update()
{
	platform::anim::Animator* animator = ModelAnimator();
	const UnitMovementController* movement = Movement();
	if (animator == nullptr || movement == nullptr)
	{
		return;
	}
	const float target = TargetNormSpeed(movement->CurrentSpeedNormalized());
	// Capped at 1 so that a long frame lands on the target instead of passing it: 0.05 s covers
	// 0.4 of the way, while 0.2 s would give 1.6 and is cut to 1.
	const float step = std::min(platform::core::Time::DeltaTime() * SpeedDamping, 1.0f);
	currentNormSpeed += (target - currentNormSpeed) * step;
	Write(*animator, *movement);
}

void MovementMonsterAnimationLayer::Write(platform::anim::Animator& animator,
                                          const UnitMovementController& movement) const
{
	animator.SetFloat("SpeedCof", CurrentNormSpeed() * (movement.RunMaxSpeed() / DefaultSpeed * speedMult));
	animator.SetFloat("NormSpeed", CurrentNormSpeed());
}

void MovementZombieAnimationLayer::Write(platform::anim::Animator& animator,
                                         const UnitMovementController& movement) const
{
	animator.SetFloat("NormSpeed", CurrentNormSpeed());
	animator.SetFloat("Chasing", 1.0f);
	animator.SetFloat("SpeedCof", movement.RunMaxSpeed() / DefaultSpeed * speedMult);
}

} // namespace Zarnok
