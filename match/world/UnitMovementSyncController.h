#pragma once

#include "match/world/UnitMovementInput.h"
#include "platform/core/Component.h"
#include "platform/room/NetworkView.h"

#include <optional>

namespace ZarnokProtocol
{
struct PackedUnitSyncData;
}

namespace Zarnok
{

class Unit;
class UnitMovementController;

/// Streams a unit's movement through its networked view. The owner writes one PackedUnitSyncData per
/// serialisation pass; every other peer feeds the record into the unit's movement input and, each late update,
/// advances a prediction of the remote position and steers the local copy toward it, warping it when a record
/// lands TeleportDist or more away on the ground. Records that do not decode are dropped with a log line. Added
/// to a unit by its build; starts with the unit. Main thread only.
class UnitMovementSyncController final : public platform::core::Component, public platform::room::IViewObserver
{
public:
	bool Teleport = true;
	/// Metres on the ground.
	float TeleportDist = 5.0f;

	/// The receiver's estimate of the remote position (height 0); none before the first record.
	const std::optional<platform::math::Vector3>& PredictedPosition() const { return predictedPosition; }
	/// Degrees per second, clockwise seen from above.
	float AngularSpeed() const { return angularSpeed; }

	/// The record of the unit's current movement, as its owner sends it.
	ZarnokProtocol::PackedUnitSyncData Pack() const;
	/// Applies a received record (double sentServerTime: the room time it was sent).
	void UpdateMC(const ZarnokProtocol::PackedUnitSyncData& record, double sentServerTime);
	/// One late update of deltaTime seconds (the frame's late update runs it with the frame's delta).
	void Step(float deltaTime);

	void OnSerializeView(platform::room::ViewStream& stream, const platform::room::MessageInfo& info) override;

protected:
	void Start() override;
	void LateUpdate() override;
	void OnDestroy() override;

private:
	void MeasureTurning(float deltaTime);
	void FollowPrediction(float deltaTime);

	Unit* unit = nullptr;
	UnitMovementController* movementController = nullptr;
	std::optional<platform::math::Vector3> predictedPosition;
	platform::math::Vector3 predictedLookDirection;
	float angularSpeed = 0.0f;
	double lastUpdateTimestamp = 0.0;
	std::optional<UnitMovementInput> lastReceivedInput;
	std::optional<platform::math::Vector3> prevLookDirection;
};

} // namespace Zarnok
