/*
 * Resolves the map's scene objects through handles at the moment of use, so one that is gone gets
 * skipped, except a spawn point, which has to exist. Start forwards the danger zones' events to
 * the manager's own and records the handlers OnDestroy needs to detach again. Lookup by id walks
 * the groups that GenrefGroups gathers. Camera requests share one list of requesters, and the
 * camera goes off when its last entry is removed.
 */
#include "match/world/MapManager.h"

#include "platform/core/Assert.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <string>

namespace Zarnok
{

void MapManager::Awake()
{
	SetCameraActive(false);
}

void MapManager::Start()
{
	for (const platform::core::Handle<DangerZone>& zone : dangerZones)
	{
		if (DangerZone* live = zone.Get())
		{
			// Both callables capture this, so they must be removed before the manager goes; the
			// handlers are stored beside the zone's handle for that.
			dangerZoneSubscriptions.push_back(
				{zone,
			     live->onUnitEnters.AddCallable([this](DangerZone& at, Unit& unit)
			                                    { onUnitEntersDangerZone.Raise(at, unit); }),
			     live->onUnitExits.AddCallable([this](DangerZone& at, Unit& unit)
			                                   { onUnitExitsDangerZone.Raise(at, unit); })});
		}
	}
}

void MapManager::OnDestroy()
{
	for (const DangerZoneSubscription& subscription : dangerZoneSubscriptions)
	{
		// A zone can be destroyed before the manager; its handle then gives null and there is
		// nothing left to detach from.
		if (DangerZone* live = subscription.zone.Get())
		{
			live->onUnitEnters.Remove(subscription.enters);
			live->onUnitExits.Remove(subscription.exits);
		}
	}
	dangerZoneSubscriptions.clear();
}

std::vector<GenrefGroup*> MapManager::GenrefGroups() const
{
	std::vector<GenrefGroup*> groups;
	for (const auto* list : {&noiseTrapGroups, &lootGroups, &monsterGroups, &extractionZonesGroups})
	{
		for (const platform::core::Handle<GenrefGroup>& group : *list)
		{
			if (GenrefGroup* live = group.Get())
			{
				groups.push_back(live);
			}
		}
	}
	return groups;
}

Genref* MapManager::TryGetGenref(int32_t genrefId) const
{
	// The group list is built anew for each call, so a caller that needs a placement often does
	// better to keep the result.
	for (const GenrefGroup* group : GenrefGroups())
	{
		for (const platform::core::Handle<Genref>& genref : group->genrefs)
		{
			Genref* live = genref.Get();
			if (live != nullptr && live->id == genrefId)
			{
				return live;
			}
		}
	}
	return nullptr;
}

UnitSpawnPoint& MapManager::GetSpawn(int32_t index) const
{
	// Checked while the index is still signed: the cast below would turn -1 into a huge position.
	platform::core::Assert(index >= 0 && index < SpawnsCount(),
	                       "MapManager: spawn index " + std::to_string(index) + " outside the " +
	                           std::to_string(SpawnsCount()) + " spawn points");
	UnitSpawnPoint* spawn = spawns[static_cast<size_t>(index)].Get();
	platform::core::AssertNotNull(spawn, "MapManager: spawn point " + std::to_string(index) + " is missing");
	return *spawn;
}

int32_t MapManager::GetNextSpawnIndex()
{
	// An empty list would make the modulo below divide by zero.
	platform::core::Assert(!spawns.empty(), "MapManager: the map has no spawn points");
	const int32_t index = nextSpawnIndex;
	// With three spawn points, successive calls return 0, 1, 2, 0.
	nextSpawnIndex = (index + 1) % SpawnsCount();
	return index;
}

void MapManager::RequestCamera(const platform::core::EngineObject& requester)
{
	// A requester is known by its address and listed once, so a single UnrequestCamera undoes
	// repeated requests. It must come before the requester goes, or the stale entry keeps the
	// camera on.
	if (std::ranges::find(cameraRequesters, &requester) == cameraRequesters.end())
	{
		cameraRequesters.push_back(&requester);
	}
	SetCameraActive(true);
}

void MapManager::UnrequestCamera(const platform::core::EngineObject& requester)
{
	const auto listed = std::ranges::find(cameraRequesters, &requester);
	if (listed == cameraRequesters.end())
	{
		return;
	}
	cameraRequesters.erase(listed);
	if (cameraRequesters.empty())
	{
		SetCameraActive(false);
	}
}

void MapManager::SetCameraActive(bool active) const
{
	if (platform::core::SceneObject* camera = mapCamera.Get())
	{
		camera->SetActive(active);
	}
}

} // namespace Zarnok
