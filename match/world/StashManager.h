#pragma once

#include "platform/core/Component.h"

namespace Zarnok
{

class LootContainersManager;
class MapManager;
class StashGenref;
class StorageManager;

/// Places the raid's stashes: each loot group of the map draws its stash placements, and each drawn placement gets
/// the next client-side storage id and a stash rolled from the engine's generator, before the next placement is
/// drawn. Every client seeded alike makes the same stashes, storage ids and item-table entries. Main thread only.
class StashManager final : public platform::core::Component
{
public:
	/// All three must outlive the manager.
	void Initialize(MapManager& map, StorageManager& storage, LootContainersManager& containers);
	/// Right after the generator was seeded with the room seed and before anything else appends items.
	void GenerateLoot();

private:
	void CreateStash(StashGenref& genref);

	MapManager* map = nullptr;
	StorageManager* storage = nullptr;
	LootContainersManager* containers = nullptr;
};

} // namespace Zarnok
