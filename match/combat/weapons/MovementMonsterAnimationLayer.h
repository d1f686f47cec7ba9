#pragma once

#include "match/combat/weapons/AnimationLayer.h"

namespace Zarnok
{

class UnitMovementController;

/// Creature locomotion every frame: "NormSpeed" eases toward the unit's speed over its run speed (a fraction
/// deltaTime x 8 of the way per frame), "SpeedCof" plays the clips faster for creatures faster than 2.5 m/s. The
/// zombie variant scales the target by normSpeedMult, keeps "SpeedCof" at the creature's speed and sets "Chasing".
class MovementMonsterAnimationLayer : public AnimationLayer
{
public:
	static constexpr float DefaultSpeed = 2.5f;
	static constexpr float SpeedDamping = 8.0f;

	float speedMult = 1.0f;

	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;
	float CurrentNormSpeed() const { return currentNormSpeed; }

protected:
	void Update() override;
	/// Where "NormSpeed" heads for the movement's speed ratio in [0, 1].
	virtual float TargetNormSpeed(float speedRatio) const { return speedRatio; }
	/// Sets the parameters of this frame.
	virtual void Write(platform::anim::Animator& animator, const UnitMovementController& movement) const;

private:
	const UnitMovementController* Movement() const;

	platform::core::Handle<Unit> unit;
	float currentNormSpeed = 0.0f;
};

/// MovementMonsterAnimationLayer for zombies.
class MovementZombieAnimationLayer final : public MovementMonsterAnimationLayer
{
public:
	float normSpeedMult = 1.0f;

protected:
	float TargetNormSpeed(float speedRatio) const override { return normSpeedMult * speedRatio; }
	void Write(platform::anim::Animator& animator, const UnitMovementController& movement) const override;
};

} // namespace Zarnok
