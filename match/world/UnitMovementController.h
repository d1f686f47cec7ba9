#pragma once

#include "libs/utils/Event.h"
#include "match/world/IMovementAgent.h"
#include "match/world/UnitMovementInput.h"
#include "platform/core/Component.h"

#include <functional>
#include <memory>

namespace Kuv::Stats
{
class StatsController;
}

namespace Zarnok
{

class Unit;

/// Turns a unit's UnitMovementInput into speed and facing every frame, for every unit: the owner moves the agent,
/// other peers only keep the speed and turn the unit (their position follows the movement synchronisation).
/// Speed ramps up over AccelerationTime and decays over DecelerationTime; backwards and sideways parts of the move
/// are slowed by their factors. Zero or negative ramp times are instant. Main thread only.
class UnitMovementController final : public platform::core::Component
{
public:
	/// Construction defaults; the object template may override them.
	float strafeSpeedFactor = 0.75f;
	float backwardsSpeedFactor = 0.5f;
	float rotationDampingFactor = 1.0f;

	/// Written by the unit's controller or by the movement synchronisation.
	UnitMovementInput input;
	/// Metres per second.
	float currentSpeed = 0.0f;

	/// Raised with the new value when Squatting changes.
	Event<bool> OnSquattingChanged;

	/// Takes the unit's stats and definition, copies the definition's factors, faces input.lookDirection along
	/// the transform and writes the unit's cached pose. agent may be nullptr (a unit nothing carries). Asserts that
	/// the unit has stats and a definition.
	void Initialize(Unit& ownerUnit, std::unique_ptr<IMovementAgent> agent);

	/// The trigger state of the unit's weapon host: while it reports true the shooting factor applies. None: never.
	void SetFireIsOnSource(std::function<bool()> source) { fireIsOn = std::move(source); }

	bool Squatting() const { return squatting; }
	void SetSquatting(bool value);

	/// The Unit_Speed stat with buffs and raw, as read at the last update.
	float RunMaxSpeed() const { return runMaxSpeed; }
	float RunMaxSpeedRaw() const { return runMaxSpeedRaw; }
	/// currentSpeed / RunMaxSpeed clamped to [0, 1]; 0 when RunMaxSpeed is 0.
	float CurrentSpeedNormalized() const;

	void Warp(platform::math::Vector3 position);
	void Move(platform::math::Vector3 offset);
	void SetCurrentSpeed(float speed) { currentSpeed = speed; }

	/// One movement update of deltaTime seconds (the frame's update runs it with the frame's delta).
	void Step(float deltaTime);

protected:
	void Update() override;
	void OnDisable() override;

private:
	void UpdateSpeed(float deltaTime);
	void UpdateRotation(float deltaTime);
	void ReadSpeedStat();
	void WritePose();

	Unit* unit = nullptr;
	Kuv::Stats::StatsController* stats = nullptr;
	std::unique_ptr<IMovementAgent> movementAgent;
	std::function<bool()> fireIsOn;
	float lookAroundSpeedCof = 1.0f;
	float shootingSpeedCof = 1.0f;
	float squatSpeedCof = 1.0f;
	float accelerationTime = 0.0f;
	float decelerationTime = 0.0f;
	float rotationDamping = 0.0f;
	float runMaxSpeed = 0.0f;
	float runMaxSpeedRaw = 0.0f;
	float walkTime = 0.0f;
	float stopTime = 0.0f;
	bool squatting = false;
};

} // namespace Zarnok
