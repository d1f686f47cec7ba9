#pragma once

#include "libs/utils/Event.h"
#include "match/combat/weapons/AnimationLayer.h"
#include "platform/core/Random.h"

namespace Zarnok
{

class UnitMeleeController;

/// A melee swing on every peer: a "Variation" of the swing clips and the trigger "MeleeAttack". Variations draw
/// from this peer's own generator.
class MeleeAttackAnimationLayer final : public AnimationLayer
{
public:
	int variationsCount = 2;

	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;

private:
	void OnMeleeAttackStart();

	UnitMeleeController* melee = nullptr;
	Event<>::Handler attackHandler;
	platform::core::Random random{0};
};

} // namespace Zarnok
