/*
 * Carries a unit's movement from the peer that owns it to the peers that show a copy. On the
 * owner, late updates measure the turning speed and a write pass packs input, pose and speed into
 * one record. On a receiver, a record resets the predicted position; the late updates that follow
 * carry the prediction on, move the copy toward it and hand the last received input to the
 * movement controller. The two roles share angularSpeed, which is measured on the owner and
 * decoded on a receiver. Until Start has found a movement controller, stream passes and steps do
 * nothing.
 */
#include "match/world/UnitMovementSyncController.h"

#include "match/net/protocol/SharedRecords.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitSyncCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <string>
#include <vector>

namespace Zarnok
{

namespace
{

using platform::math::Mathf;
using platform::math::Quaternion;
using platform::math::Vector3;
using ZarnokProtocol::PackedUnitSyncData;

Vector3 Ground(Vector3 v)
{
	return {v.x, 0.0f, v.z};
}

/// Signed degrees from `from` to `to` about the vertical, clockwise positive; 0 when either is zero.
float SignedYawDelta(Vector3 from, Vector3 to)
{
	// The product of the squared lengths is 0 as soon as one vector is zero, so a single test
	// covers both.
	if (from.SqrMagnitude() * to.SqrMagnitude() < 1e-15f)
	{
		return 0.0f;
	}
	return Vector3::SignedAngle(from, to, Vector3::Up());
}

/// current turned toward target by at most maxRadians, its length kept.
Vector3 RotateToward(Vector3 current, Vector3 target, float maxRadians)
{
	if (current.SqrMagnitude() < 1e-12f || target.SqrMagnitude() < 1e-12f)
	{
		return current;
	}
	const Quaternion from = Quaternion::LookRotation(current);
	const Quaternion to = Quaternion::LookRotation(target);
	// RotateTowards takes degrees, hence the conversion, and stops at the target instead of
	// passing it. Turning the forward vector yields length 1, so the old length is multiplied back
	// in.
	return Quaternion::RotateTowards(from, to, maxRadians * Mathf::Rad2Deg) * Vector3::Forward() *
	       current.Magnitude();
}

} // namespace

void UnitMovementSyncController::Start()
{
	unit = GetComponent<Unit>();
	movementController = unit != nullptr ? unit->MovementController() : nullptr;
	if (unit != nullptr)
	{
		unit->NetworkView().AddObserver(*this);
	}
}

void UnitMovementSyncController::OnDestroy()
{
	// unit is still null when Start has not run; no observer was added then.
	if (unit != nullptr)
	{
		unit->NetworkView().RemoveObserver(*this);
	}
}

PackedUnitSyncData UnitMovementSyncController::Pack() const
{
	// Needs the movement controller that Start looks up; OnSerializeView checks for it before
	// calling.
	const UnitMovementController& controller = *movementController;
	return UnitSyncCodec::Pack(controller.input, controller.GetTransform().Position(),
	                           controller.GetTransform().Forward(), controller.CurrentSpeedNormalized(),
	                           angularSpeed);
}

void UnitMovementSyncController::OnSerializeView(platform::room::ViewStream& stream,
                                                 const platform::room::MessageInfo& info)
{
	if (movementController == nullptr)
	{
		return;
	}
	if (stream.IsWriting())
	{
		const std::vector<uint8_t> bytes = Wire::Encode(Pack());
		stream.SendNext(bytes);
		return;
	}
	PackedUnitSyncData record;
	const Wire::DecodeResult result = Wire::Decode(stream.ReceiveNext(), record);
	if (!result.Ok())
	{
		platform::core::Log::Warning("UnitMovementSync: dropped a record of view " + std::to_string(unit->ViewId()) +
		                             ": " + result.Message());
		return;
	}
	// A disabled component still takes the record off the stream and decodes it, but leaves its
	// prediction untouched.
	if (IsActiveAndEnabled())
	{
		UpdateMC(record, info.SentServerTime);
	}
}

void UnitMovementSyncController::UpdateMC(const PackedUnitSyncData& record, double sentServerTime)
{
	UnitMovementInput input;
	input.moveDirection = UnitSyncCodec::DirectionOfYaw(UnitSyncCodec::DecodeYaw(record.moveDirectionAngle)) *
	                      UnitSyncCodec::DecodeFactor01(record.moveMagnitude);
	input.lookDirection = UnitSyncCodec::DirectionOfYaw(UnitSyncCodec::DecodeYaw(record.lookDirectionAngle));
	input.gaz = UnitSyncCodec::DecodeFactor01(record.gaz);
	input.isLookingAround = record.isLookingAround;
	if (record.isLookingAround && lastReceivedInput.has_value())
	{
		predictedLookDirection = input.lookDirection;
		angularSpeed = UnitSyncCodec::DecodeFactor(record.lookAngularSpeed) * UnitSyncCodec::MaxLookAngularSpeed;
	}
	lastUpdateTimestamp = sentServerTime;
	lastReceivedInput = input;
	// Speed travels as a fraction of the run maximum and is scaled by the maximum known on this
	// peer: with RunMaxSpeed 6, a byte of 128 gives 128 / 255 * 6 = 3.01 m/s.
	movementController->SetCurrentSpeed(UnitSyncCodec::DecodeFactor01(record.speed) *
	                                    movementController->RunMaxSpeed());
	predictedPosition = Vector3(UnitSyncCodec::DecodeAxis(record.x), 0.0f, UnitSyncCodec::DecodeAxis(record.z));
	// Height does not travel: the warp test is on the ground plane, the warp keeps the local height.
	const Vector3 local = GetTransform().Position();
	// Compares squares to avoid a root. With TeleportDist 5, an offset of 3 m on X and 4 m on Z
	// gives 9 + 16 = 25, which already warps; smaller gaps are left to FollowPrediction.
	if (Teleport && (Ground(local) - *predictedPosition).SqrMagnitude() >= TeleportDist * TeleportDist)
	{
		movementController->Warp({predictedPosition->x, local.y, predictedPosition->z});
	}
}

void UnitMovementSyncController::LateUpdate()
{
	Step(platform::core::Time::DeltaTime());
}

void UnitMovementSyncController::Step(float deltaTime)
{
	if (movementController == nullptr)
	{
		return;
	}
	if (unit->IsMine())
	{
		MeasureTurning(deltaTime);
	}
	else
	{
		FollowPrediction(deltaTime);
	}
}

void UnitMovementSyncController::MeasureTurning(float deltaTime)
{
	// A unit owned here but not controlled locally is not measured, so Pack keeps sending the
	// angularSpeed it already has.
	if (!unit->IsLocalControlled())
	{
		return;
	}
	const Vector3 look = movementController->input.lookDirection;
	if (prevLookDirection.has_value() && deltaTime > 0.0f)
	{
		// Turning 3 degrees in a 0.02 s frame gives 150 deg/s. The check above skips the first
		// frame, which has nothing to compare with, and a zero delta, which would divide by zero.
		angularSpeed = SignedYawDelta(*prevLookDirection, look) / deltaTime;
	}
	prevLookDirection = look;
}

void UnitMovementSyncController::FollowPrediction(float deltaTime)
{
	if (!predictedPosition.has_value())
	{
		return;
	}
	UnitMovementController& controller = *movementController;
	*predictedPosition += controller.input.moveDirection * (controller.currentSpeed * deltaTime);
	predictedLookDirection =
		Quaternion::AngleAxis(angularSpeed * 0.5f * deltaTime, Vector3::Up()) * predictedLookDirection;

	// Steer on the ground: the agent keeps the unit on the surface height.
	const Vector3 cached = Ground(unit->position);
	// The floor of 1 m/s lets a copy whose received speed is 0 still close its remaining gap: 0.5
	// m takes half a second. MoveTowards does not overshoot.
	const Vector3 target =
		Vector3::MoveTowards(cached, *predictedPosition, deltaTime * Mathf::Max(controller.currentSpeed, 1.0f));
	controller.Move(target - cached);

	// Holds a value whenever predictedPosition does, because UpdateMC sets both.
	UnitMovementInput input = *lastReceivedInput;
	if (input.isLookingAround)
	{
		const Vector3 current = controller.input.lookDirection;
		const float gap = Vector3::Angle(current, predictedLookDirection) * Mathf::Deg2Rad;
		// The faster of two rates wins: twice the received turning speed, or ten times the gap per
		// second. At 90 deg/s the first is 3.14 rad/s; a gap of 0.5 rad makes the second 5 rad/s,
		// so a 0.02 s frame may turn 0.1 rad. The gap term keeps the facing converging when the
		// turning speed is 0.
		const float maxStep =
			deltaTime * Mathf::Max(2.0f * Mathf::Abs(angularSpeed * Mathf::Deg2Rad), 10.0f * gap);
		input.lookDirection = RotateToward(current, predictedLookDirection, maxStep);
	}
	controller.input = input;
}

} // namespace Zarnok
