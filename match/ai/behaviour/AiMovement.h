#pragma once

#include "platform/math/Vector3.h"

#include <optional>

namespace Zarnok
{

/// Where MoveTo goes and LookAt looks (their movementType parameter).
enum class MovementType
{
	RandomPointsIdle = 0,
	RandomPointOnNavmesh = 1,
	Retreat = 3,
	LastTargetPos = 8,
	NoisePos = 9,
	DamagerPosition = 10,
	ExtractionZone = 11,
	TargetOverride = 12,
};

/// Where the unit's tasks want it to go, and how; the path follower turns it into movement input each frame.
struct AIMovementData
{
	/// Where to go; none means stand still.
	std::optional<platform::math::Vector3> TargetPoint;
	/// Metres from the target point that count as arrived.
	float StopDistance = 0.0f;
	/// Speed factor for the movement controller: 0 stops, 1 is full speed.
	float Gaz = 0.0f;
	float RotationDampingFactor = 1.0f;
	/// Look where the unit walks.
	bool LookInMooveDirection = false;
	/// Walk straight ahead along the unit's facing.
	bool MoveInLookDirection = false;
	/// Written by the path follower.
	bool DestinationReached = false;

	/// Stand still: no target point, no speed, no looking where the unit walks.
	void Clear()
	{
		TargetPoint.reset();
		Gaz = 0.0f;
		LookInMooveDirection = false;
	}

	/// The target point, or (-1, -1, -1) without one.
	platform::math::Vector3 TargetPointView() const
	{
		return TargetPoint.value_or(platform::math::Vector3(-1, -1, -1));
	}
};

} // namespace Zarnok
