/*
 * Fans ray commands out over the job system, one PhysicsWorld::Raycast per index, and hands the
 * batch's handle to the world, which completes it before its next change.
 */
#include "platform/physics/RaycastBatch.h"

#include "platform/core/Assert.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::physics
{

jobs::JobHandle ScheduleRaycastBatch(jobs::JobSystem& jobSystem, PhysicsWorld& world,
                                     std::span<const RaycastCommand> commands, std::span<RaycastResult> results,
                                     int batchSize, const jobs::JobHandle& dependsOn)
{
	core::Assert(results.size() >= commands.size(), "ScheduleRaycastBatch: fewer result slots than commands");
	core::Assert(batchSize >= 1, "ScheduleRaycastBatch: batch size must be >= 1");
	// Earlier readers may still run; they only read, so the new batch may overlap them.
	const PhysicsWorld& reader = world;
	jobs::JobHandle handle = jobSystem.ScheduleParallelFor(
		static_cast<int>(commands.size()), batchSize,
		[&reader, commands, results](int index)
		{
			const RaycastCommand& command = commands[static_cast<std::size_t>(index)];
			const std::optional<RaycastHit> hit =
				reader.Raycast(command.from, command.direction, command.distance, command.layerMask, command.triggers);
			// Each index writes only its own slot, so workers need no lock between them. A miss
			// also writes, which clears what a reused buffer held before.
			results[static_cast<std::size_t>(index)] = hit ? RaycastResult{true, *hit} : RaycastResult{};
		},
		dependsOn);
	world.AddReader(handle);
	return handle;
}

} // namespace platform::physics
