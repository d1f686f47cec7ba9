#pragma once

#include "libs/utils/Event.h"
#include "match/combat/weapons/AnimationLayer.h"
#include "platform/core/Random.h"

namespace platform::anim
{
struct AnimationEvent;
struct AnimatorController;
} // namespace platform::anim

namespace Zarnok
{

class UnitMeleeController;

/// A melee swing on every peer: a "Variation" of the swing clips and the trigger "MeleeAttack". Variations draw
/// from this peer's own generator. A swing clip's event "HitEvent" is the swing's hit moment; while the model's
/// animator plays a controller with such a clip, the melee controller leaves the hit moment to it.
class MeleeAttackAnimationLayer final : public AnimationLayer
{
public:
	int variationsCount = 2;

	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;
	/// The hit moment, called by the swing clip's event "HitEvent": the melee weapon's cast unless the unit is dead.
	void OnHitEvent(const platform::anim::AnimationEvent& /*event*/);

	/// A clip of the controller calls "HitEvent".
	static bool CallsHitEvent(const platform::anim::AnimatorController& controller);

private:
	void OnMeleeAttackStart();

	UnitMeleeController* melee = nullptr;
	Event<>::Handler attackHandler;
	platform::core::Random random{0};
};

} // namespace Zarnok
