#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace Zarnok
{

class GenrefGroup;
class NoiseManager;
class NoiseTrigger;
class TrashGenref;

/// The noise traps of a map, placed at match start from the map's trap placement groups. Every client draws them
/// from the generator seeded with the room seed in the same order, so a trap's index (its id in trap events) is the
/// same everywhere. Main thread only.
class EnvironmentManager final : public platform::core::Component
{
public:
	/// The map's trap placements; map data.
	std::vector<platform::core::Handle<GenrefGroup>> noiseTrapGroups;

	/// Draws the traps, group by group in order, and hands them to manager, which must outlive them. A second call
	/// does nothing.
	void Initialize(NoiseManager& manager);
	/// The placed traps, in draw order.
	const std::vector<NoiseTrigger*>& NoiseTriggers() const { return noiseTriggers; }

private:
	void SpawnTrap(TrashGenref& placement, NoiseManager& manager);

	bool initialized = false;
	std::vector<NoiseTrigger*> noiseTriggers;
};

/// Registers the map components of noise (traps, their placements, noise surfaces, emulators) for scene documents.
/// Once per process.
void RegisterNoiseComponentTypes();

} // namespace Zarnok
