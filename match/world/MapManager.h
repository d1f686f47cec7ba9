#pragma once

#include "libs/utils/Event.h"
#include "match/world/DangerZone.h"
#include "match/world/Genref.h"
#include "match/world/GenrefGroup.h"
#include "match/world/UnitSpawnPoint.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <vector>

namespace platform::core
{
class EngineObject;
class SceneObject;
} // namespace platform::core

namespace Zarnok
{

/// The registry of one raid map: its spawn points, danger zones and placement groups, the raid's length until the
/// extermination and the switch of its overview camera; it relays its danger zones' notices. One per map scene,
/// living as long as the scene. Main thread only.
class MapManager final : public platform::core::Component
{
public:
	/// The overview camera's object; off unless someone requests it.
	platform::core::Handle<platform::core::SceneObject> mapCamera;
	/// Indexed from 0 by the spawn messages.
	std::vector<platform::core::Handle<UnitSpawnPoint>> spawns;
	/// Subscribed from the start until the manager goes.
	std::vector<platform::core::Handle<DangerZone>> dangerZones;
	std::vector<platform::core::Handle<GenrefGroup>> noiseTrapGroups;
	std::vector<platform::core::Handle<GenrefGroup>> lootGroups;
	std::vector<platform::core::Handle<GenrefGroup>> monsterGroups;
	std::vector<platform::core::Handle<GenrefGroup>> extractionZonesGroups;
	/// Seconds from the start event to the extermination.
	int32_t exterminationTime = 300;

	int32_t ExterminationTime() const { return exterminationTime; }

	/// Every noise-trap group, then every loot group, every monster group and every extraction-zone group, each
	/// in its own order; missing entries are left out.
	std::vector<GenrefGroup*> GenrefGroups() const;

	/// The first placement with this id, walking GenrefGroups in order and each group's placements in order;
	/// nullptr when none has it.
	Genref* TryGetGenref(int32_t genrefId) const;
	/// The first placement with this id when it is a T; nullptr when none has the id or the first one with it is
	/// of another kind (a later T with the same id is not looked at).
	template <class T>
	T* TryGetGenref(int32_t genrefId) const
	{
		return dynamic_cast<T*>(TryGetGenref(genrefId));
	}

	/// The spawn point at index; an index outside the spawn points (or a missing one) fails an assertion.
	UnitSpawnPoint& GetSpawn(int32_t index) const;
	int32_t SpawnsCount() const { return static_cast<int32_t>(spawns.size()); }
	/// The cyclic cursor over the spawn points: returns it, then advances it. Asserts there is a spawn point.
	int32_t GetNextSpawnIndex();

	/// Adds the requester once; the overview camera is on while any requester holds it.
	void RequestCamera(const platform::core::EngineObject& requester);
	/// Removes the requester; the camera goes off when it was listed and no one is left.
	void UnrequestCamera(const platform::core::EngineObject& requester);

	/// A unit entered or left one of the map's danger zones.
	Event<DangerZone&, Unit&> onUnitEntersDangerZone;
	Event<DangerZone&, Unit&> onUnitExitsDangerZone;

protected:
	void Awake() override;
	void Start() override;
	void OnDestroy() override;

private:
	struct DangerZoneSubscription
	{
		platform::core::Handle<DangerZone> zone;
		Event<DangerZone&, Unit&>::Handler enters;
		Event<DangerZone&, Unit&>::Handler exits;
	};

	void SetCameraActive(bool active) const;

	std::vector<DangerZoneSubscription> dangerZoneSubscriptions;

	std::vector<const platform::core::EngineObject*> cameraRequesters;
	int32_t nextSpawnIndex = 0;
};

} // namespace Zarnok
