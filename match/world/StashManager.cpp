/*
 * Walks the map's loot groups in list order and turns each stash placement they yield into a
 * container with a newly allocated storage id. Initialize comes first, since generation works
 * through the pointers it stores.
 */
#include "match/world/StashManager.h"

#include "libs/utils/D.h"
#include "match/world/GenrefGroup.h"
#include "match/world/LootContainersManager.h"
#include "match/world/MapManager.h"
#include "match/world/StashGenref.h"
#include "match/world/StorageManager.h"

namespace Zarnok
{

void StashManager::Initialize(MapManager& mapManager, StorageManager& storageManager, LootContainersManager& lootables)
{
	map = &mapManager;
	storage = &storageManager;
	containers = &lootables;
}

void StashManager::GenerateLoot()
{
	D::Assert(map != nullptr, "StashManager: GenerateLoot before Initialize");
	// Group order decides which stash gets which id, so the list must have the same order on every
	// client.
	for (const platform::core::Handle<GenrefGroup>& group : map->lootGroups)
	{
		if (GenrefGroup* loot = group.Get())
		{
			loot->Generate<StashGenref>([this](StashGenref& genref) { CreateStash(genref); });
		}
	}
}

void StashManager::CreateStash(StashGenref& genref)
{
	containers->GenerateLootableStash(storage->Storages().AllocateClientId(), genref);
}

} // namespace Zarnok
