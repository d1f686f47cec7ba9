/*
 * Builds the same small map on the peers of a test room and wires an extraction manager to it. The
 * constructor makes one placement per peer, offers it at the spawn points and hands the manager
 * its dependencies; EndMatch calls are recorded under the peer's index. PlaceHero then moves a
 * hero in or out of the zone.
 */
#include "ExtractionTestMap.h"

#include "match/world/ColliderTriggerEvents.h"
#include "match/world/ExtractionZoneGenref.h"
#include "match/world/GenrefGroup.h"
#include "match/world/MapManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitSpawnPoint.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace WorldTest
{

namespace
{

using platform::core::SceneObject;

Zarnok::ExtractionZoneGenref& ExtractionPlacement(SceneObject& parent)
{
	SceneObject& placement = SceneObject::Create("Exit_North", &parent);
	placement.GetTransform().SetPosition({ExtractionTestMap::ZoneX, 0.0f, 0.0f});
	auto& genref = placement.AddComponent<Zarnok::ExtractionZoneGenref>();
	genref.id = 100;
	// Equal bounds fix the drawn time, and 5 is a multiple of five, so the zone's snapping to
	// five-second steps leaves it unchanged.
	genref.captureTimeSpan = {ExtractionTestMap::CaptureSeconds, ExtractionTestMap::CaptureSeconds};
	genref.nameLocalizationKey = "map_test_exit";
	SceneObject& shape = SceneObject::Create("Shape", &placement);
	// Raised by half the box height, so the trigger spans 0 to 3 above the ground and a hero
	// warped to height 0 stands in it.
	shape.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
	auto& box = shape.AddComponent<platform::physics::BoxCollider>();
	box.SetSize({4.0f, 3.0f, 4.0f});
	box.SetIsTrigger(true);
	shape.AddComponent<Zarnok::ColliderTriggerEvents>();
	genref.shape = &shape;
	return genref;
}

} // namespace

ExtractionTestMap::ExtractionTestMap(WorldTestRoom& testRoom) : room(testRoom)
{
	for (size_t index = 0; index < room.PeerCount(); ++index)
	{
		Peer& peer = room.PeerAt(index);
		peer.Activate();
		SceneObject& mapObject = SceneObject::Create("Map");
		auto& map = mapObject.AddComponent<Zarnok::MapManager>();
		SceneObject& groupObject = SceneObject::Create("ExtractionZones", &mapObject);
		auto& group = groupObject.AddComponent<Zarnok::GenrefGroup>();
		// One placement and a range of one to one go together with the tests' expectation of a
		// single zone per peer.
		group.range = {1, 1};
		Zarnok::ExtractionZoneGenref& placement = ExtractionPlacement(groupObject);
		group.genrefs.emplace_back(&placement);
		map.extractionZonesGroups.emplace_back(&group);
		// The same placement is offered at all eight points, so the zone does not depend on where
		// a hero spawns.
		for (int spawn = 0; spawn < 8; ++spawn)
		{
			auto& point = SceneObject::Create("Spawn", &mapObject).AddComponent<Zarnok::UnitSpawnPoint>();
			point.AvailableExtractionPoints.emplace_back(&placement);
			map.spawns.emplace_back(&point);
		}
		auto& manager = SceneObject::Create("Extraction").AddComponent<Zarnok::ExtractionManager>();
		// Added before EndMatch is wired, so that ends[index] exists when the callback writes to
		// it.
		ends.emplace_back();
		Zarnok::ExtractionManager::Dependencies dependencies;
		dependencies.Channel = &peer.Manager.Channel();
		dependencies.Units = peer.Units;
		dependencies.Map = &map;
		dependencies.Players = peer.Players;
		dependencies.EndMatch = [this, index](bool extracted) { ends[index].push_back(extracted); };
		// Using the same seed on the peers keeps their zone draws alike.
		dependencies.ZoneSeed = 7;
		manager.Initialize(std::move(dependencies));
		managers.push_back(&manager);
	}
}

// Needs a spawned hero. It runs no frames, so the zone and the other peers notice the move only
// after the caller lets time pass.
void ExtractionTestMap::PlaceHero(size_t peer, float x)
{
	Peer& owner = room.PeerAt(peer);
	owner.Activate();
	owner.AgentOf(owner.Controlled->ViewId())->Warp({x, 0.0f, 0.0f});
}

} // namespace WorldTest
