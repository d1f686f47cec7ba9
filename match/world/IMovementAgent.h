#pragma once

#include "platform/math/Vector3.h"

namespace Zarnok
{

/// What the movement controller needs of the navigation agent that carries a unit over the ground.
class IMovementAgent
{
public:
	virtual ~IMovementAgent() = default;
	/// Places the unit at position (metres); false when the ground has no point near it.
	virtual bool Warp(platform::math::Vector3 position) = 0;
	/// Moves the unit by offset (metres) along the ground.
	virtual void Move(platform::math::Vector3 offset) = 0;
	/// Metres per second.
	virtual void SetSpeed(float speed) = 0;
	/// A disabled agent moves nothing.
	virtual void SetEnabled(bool enabled) = 0;
};

} // namespace Zarnok
