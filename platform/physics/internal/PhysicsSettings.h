#pragma once

#include "platform/core/LayerCollisionMatrix.h"

namespace platform::physics::internal
{

/// Process-wide physics settings, applied to the world of every engine.
struct PhysicsSettings
{
	bool queriesHitTriggers = true;
	core::LayerCollisionMatrix layerCollisions;
};

PhysicsSettings& GlobalSettings();

} // namespace platform::physics::internal
