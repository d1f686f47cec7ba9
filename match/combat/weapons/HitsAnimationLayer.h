#pragma once

#include "libs/utils/Event.h"
#include "match/combat/weapons/AnimationLayer.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/Random.h"

namespace Zarnok
{

class VitalityComponent;

/// A hit reaction for every hit the unit takes: the animator layer "Hits" at hitsLayerWeight, a "Variation" and the
/// trigger "Hit". Every peer raises the unit's local damage once per hit (the caster when it casts, the others when
/// the order shows a loss), so that one event family plays each hit exactly once.
class HitsAnimationLayer final : public AnimationLayer
{
public:
	int variationsCount = 3;
	float hitsLayerWeight = 0.7f;

	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;

private:
	void OnDamaged(const DamageInfoLocal& info);

	VitalityComponent* vitality = nullptr;
	Event<const DamageInfoLocal&>::Handler damagedHandler;
	platform::core::Random random{0};
};

} // namespace Zarnok
