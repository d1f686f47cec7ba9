#pragma once

#include "match/combat/weapons/AnimationLayer.h"

namespace Zarnok
{

/// Character locomotion every frame from the unit's movement: "NormSpeed" (speed over the unbuffed run speed),
/// "MoveZ" and "MoveX" (that speed along the body's forward and right axes), "Run" past runThreshold and then
/// "SpeedCof" (how much faster the clips play); root motion only while standing.
class MovementCharacterAnimationLayer final : public AnimationLayer
{
public:
	float speedMult = 1.0f;
	float runThreshold = 0.4f;

	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;

protected:
	void Update() override;

private:
	platform::core::Handle<Unit> unit;
};

} // namespace Zarnok
