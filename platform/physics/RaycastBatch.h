#pragma once

#include "platform/jobs/JobSystem.h"
#include "platform/physics/PhysicsTypes.h"

#include <span>

namespace platform::physics
{

class PhysicsWorld;

/// One ray of a batch.
struct RaycastCommand
{
	math::Vector3 from;
	/// Unit length (longer or shorter directions are normalised; a zero direction hits nothing).
	math::Vector3 direction;
	/// Metres.
	float distance = 0.0f;
	std::uint32_t layerMask = AllLayers;
	QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
};

/// Result slot of one ray. hasHit says whether hit holds a hit: a hit at distance 0 is still a hit.
struct RaycastResult
{
	bool hasHit = false;
	RaycastHit hit;

	bool operator==(const RaycastResult&) const = default;
};

/// Casts every command against world on the job system, the nearest hit of command i into results[i], exactly as
/// PhysicsWorld::Raycast would. The world is registered as read by the batch: changing it completes the batch
/// first. commands and results must stay alive and untouched until the handle completes; complete it in the
/// same frame. Asserts when results is shorter than commands or batchSize < 1.
jobs::JobHandle ScheduleRaycastBatch(jobs::JobSystem& jobSystem, PhysicsWorld& world,
                                     std::span<const RaycastCommand> commands, std::span<RaycastResult> results,
                                     int batchSize, const jobs::JobHandle& dependsOn);

} // namespace platform::physics
