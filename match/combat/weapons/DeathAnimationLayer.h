#pragma once

#include "libs/utils/Event.h"
#include "match/combat/weapons/AnimationLayer.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/Random.h"

namespace Zarnok
{

class VitalityComponent;
struct UnitVisualsDef;

/// Base of the death layers: while attached it hears the unit's validated death and lets the layer pose the
/// model. Variations draw from this peer's own generator, seeded with the unit's view id.
class DeathAnimationLayer : public AnimationLayer
{
public:
	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;

protected:
	virtual void OnDied(const DamageInfoValidated& info) = 0;
	/// The model's death sound (Sound_Death of its visuals) once at the root, at full volume; nothing without an
	/// audio system or a sound name.
	void PlayDeathSound() const;
	/// A whole number in [0, count) as the animator's float "Variation" wants it.
	float DrawVariation(int count) { return static_cast<float>(random.Range(0, count)); }
	/// One draw in [0, 1]: true below one half.
	bool DrawHalfChance() { return random.Value() < 0.5f; }

private:
	void Died(const DamageInfoValidated& info) { OnDied(info); }

	VitalityComponent* vitality = nullptr;
	const UnitVisualsDef* visualsDef = nullptr;
	Event<const DamageInfoValidated&>::Handler diedHandler;
	platform::core::Random random{0};
};

} // namespace Zarnok
