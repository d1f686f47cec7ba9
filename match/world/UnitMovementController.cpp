/*
 * Turns the stored input into speed, displacement and facing once per frame. Step first refreshes
 * the speed stat and limits the input, then copies the transform's pose into the unit, because
 * UpdateSpeed measures the direction against the unit's forward and right vectors. Movement
 * follows, and rotation comes last, so the unit's pose fields show both on the next step. Until
 * Initialize has supplied the unit and its stats, Step does nothing.
 */
#include "match/world/UnitMovementController.h"

#include "libs/utils/D.h"
#include "match/combat/StatsController.h"
#include "match/world/Unit.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

namespace Zarnok
{

namespace
{

using platform::math::Mathf;
using platform::math::Quaternion;
using platform::math::Vector3;

/// Shorter vectors count as zero when normalising.
constexpr float NormalizeThreshold = 0.00001f;

Vector3 NormalizedOrZero(Vector3 vector)
{
	const float length = vector.Magnitude();
	// The threshold avoids dividing by a length of zero or close to it.
	return length > NormalizeThreshold ? vector / length : Vector3::Zero();
}

/// Part of the way a ramp of rampTime seconds has gone after elapsed seconds; a ramp of 0 or less is instant.
float RampFraction(float elapsed, float rampTime)
{
	return rampTime > 0.0f ? Mathf::Clamp01(elapsed / rampTime) : 1.0f;
}

} // namespace

void UnitMovementController::Initialize(Unit& ownerUnit, std::unique_ptr<IMovementAgent> agent)
{
	D::Assert(ownerUnit.Stats() != nullptr, "UnitMovementController: the unit has no stats");
	D::Assert(ownerUnit.def != nullptr, "UnitMovementController: the unit has no definition");
	unit = &ownerUnit;
	stats = ownerUnit.Stats();
	movementAgent = std::move(agent);
	// Needs stats, assigned just above.
	ReadSpeedStat();
	// Starting from the current facing keeps the first steps from turning the unit before any
	// input arrives.
	input.lookDirection = GetTransform().Forward();
	const UnitDef& def = *ownerUnit.def;
	lookAroundSpeedCof = def.LookAroundSpeedCof;
	shootingSpeedCof = def.ShootingSpeedCof;
	squatSpeedCof = def.SquatSpeedCof;
	accelerationTime = def.AccelerationTime;
	decelerationTime = def.DecelerationTime;
	rotationDamping = def.RotationDamping;
	WritePose();
}

void UnitMovementController::SetSquatting(bool value)
{
	if (squatting == value)
	{
		return;
	}
	squatting = value;
	OnSquattingChanged.Raise(value);
}

float UnitMovementController::CurrentSpeedNormalized() const
{
	// A maximum of zero would otherwise divide by zero.
	return runMaxSpeed > 0.0f ? Mathf::Clamp01(currentSpeed / runMaxSpeed) : 0.0f;
}

void UnitMovementController::Warp(Vector3 position)
{
	if (movementAgent != nullptr)
	{
		movementAgent->Warp(position);
	}
}

void UnitMovementController::Move(Vector3 offset)
{
	if (movementAgent != nullptr)
	{
		movementAgent->Move(offset);
	}
}

void UnitMovementController::Update()
{
	Step(platform::core::Time::DeltaTime());
}

void UnitMovementController::Step(float deltaTime)
{
	if (unit == nullptr)
	{
		return;
	}
	ReadSpeedStat();
	// Shorter directions keep their length, but it does not slow the unit: speed and displacement
	// both use the normalised direction, and gaz sets the pace.
	if (input.moveDirection.SqrMagnitude() > 1.0f)
	{
		input.moveDirection = input.moveDirection.Normalized();
	}
	input.gaz = Mathf::Clamp01(input.gaz);
	WritePose();
	UpdateSpeed(deltaTime);
	// Units owned by others still get a computed speed here, but their agent is not moved.
	if (unit->IsMine() && currentSpeed > 0.0f && movementAgent != nullptr)
	{
		movementAgent->SetSpeed(currentSpeed);
		movementAgent->Move(NormalizedOrZero(input.moveDirection) * (deltaTime * currentSpeed));
	}
	UpdateRotation(deltaTime);
}

void UnitMovementController::OnDisable()
{
	if (movementAgent != nullptr)
	{
		movementAgent->SetEnabled(false);
	}
	// Without this, the last speed would still be reported while the component is disabled.
	currentSpeed = 0.0f;
}

void UnitMovementController::UpdateSpeed(float deltaTime)
{
	if (input.gaz == 0.0f)
	{
		// The growing fraction applies to the already reduced speed, so braking is not linear.
		// With a deceleration time of 0.4 and frames of 0.1, a speed of 4 goes 4, 3, 1.5, 0.375,
		// 0.
		currentSpeed = Mathf::Lerp(currentSpeed, 0.0f, RampFraction(stopTime, decelerationTime));
		walkTime = 0.0f;
		stopTime += deltaTime;
		return;
	}
	float base = runMaxSpeed * input.gaz;
	if (squatting)
	{
		base *= squatSpeedCof;
	}
	// Firing takes precedence over looking around, so their factors never combine, while squatting
	// multiplies with either.
	if (fireIsOn && fireIsOn())
	{
		base *= shootingSpeedCof;
	}
	else if (input.isLookingAround)
	{
		base *= lookAroundSpeedCof;
	}
	const Vector3 direction = NormalizedOrZero(input.moveDirection);
	// Splitting the direction into forward and side parts lets each have its own factor. Moving
	// straight back with a backwards factor of 0.5 gives a part of -0.5, and so half speed.
	float forwardPart = Vector3::Dot(direction, unit->forward);
	if (forwardPart < 0.0f)
	{
		forwardPart *= backwardsSpeedFactor;
	}
	float sidePart = Vector3::Dot(direction, unit->right);
	if (sidePart != 0.0f)
	{
		sidePart *= strafeSpeedFactor;
	}
	const float ramp = RampFraction(walkTime, accelerationTime);
	// The ramp is 0 on the first frame of a timed acceleration, so the 0.1 minimum gets the unit
	// moving. A zero direction still gives zero speed, because the minimum is multiplied by its
	// length.
	currentSpeed = (unit->forward * forwardPart + unit->right * sidePart).Magnitude() * Mathf::Max(base * ramp, 0.1f);
	walkTime += deltaTime;
	stopTime = 0.0f;
}

void UnitMovementController::UpdateRotation(float deltaTime)
{
	const Vector3 look = input.lookDirection;
	// Without a usable look direction the unit keeps its facing; the threshold is squared to match
	// the squared length.
	if (look.SqrMagnitude() < NormalizeThreshold * NormalizeThreshold)
	{
		return;
	}
	platform::core::Transform& transform = GetTransform();
	if (input.isLookingAround)
	{
		// Looking around turns at once, without damping.
		transform.SetForward(look);
		return;
	}
	const Quaternion from = Quaternion::LookRotation(transform.Forward());
	const Quaternion to = Quaternion::LookRotation(look);
	// Each frame covers a share of the remaining angle, so the turn slows as it nears the target:
	// 0.02 seconds with damping 10 and factor 1 covers a fifth.
	transform.SetRotation(Quaternion::Slerp(from, to, deltaTime * rotationDamping * rotationDampingFactor));
}

void UnitMovementController::ReadSpeedStat()
{
	const auto speedStat = static_cast<uint8_t>(StatId::Unit_Speed);
	runMaxSpeed = stats->GetStatValue<float>(speedStat);
	runMaxSpeedRaw = stats->GetStatRawValue<float>(speedStat);
}

void UnitMovementController::WritePose()
{
	const platform::core::Transform& transform = GetTransform();
	unit->position = transform.Position();
	unit->forward = transform.Forward();
	unit->right = transform.Right();
}

} // namespace Zarnok
