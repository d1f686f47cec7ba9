#pragma once

#include "platform/math/Vector3.h"

namespace Zarnok
{

/// How a unit is steered this frame: written by its controller on the owner, by the movement synchronisation on
/// the other peers.
struct UnitMovementInput
{
	/// Desired direction of travel on the ground; length up to 1 (longer is scaled down by the movement update).
	platform::math::Vector3 moveDirection;
	/// Desired facing; zero keeps the current facing.
	platform::math::Vector3 lookDirection;
	/// Throttle [0, 1].
	float gaz = 0.0f;
	/// The unit aims or looks around instead of facing its path: it turns at once and runs slower.
	bool isLookingAround = false;
};

} // namespace Zarnok
