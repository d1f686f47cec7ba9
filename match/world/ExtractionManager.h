#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Zarnok::Networking
{
class MatchEventChannel;
}

namespace Zarnok
{

class ExtractionZone;
class ExtractionZoneGenref;
class MapManager;
class Objective;
class PlayersManager;
class Unit;
class UnitsManager;

/// Leaving the raid. When the local hero spawns it places this client's extraction zones, drawn with a generator
/// of its own from those the hero's spawn point offers, and switches the group's other placements off. Every late
/// update it advances the capture of each hero or bot this client owns that stands alone in a zone and extracts it
/// when the capture completes: the unit is marked extracted, every client is told to despawn it, and the local
/// hero's extraction ends the raid for this client as extracted. Units of other clients and mobs never extract
/// here. Main thread only.
class ExtractionManager final : public platform::core::Component
{
public:
	/// What the manager works with; every reference must outlive its Deinitialize.
	struct Dependencies
	{
		Networking::MatchEventChannel* Channel = nullptr;
		UnitsManager* Units = nullptr;
		MapManager* Map = nullptr;
		PlayersManager* Players = nullptr;
		/// Ends the raid for this client with the extracted flag (GameplaySceneController::EndMatch).
		std::function<void(bool extracted)> EndMatch;
		/// Seeds the zone generator; unset: a seed from the system's entropy, so each client draws its own zones.
		std::optional<int32_t> ZoneSeed;
	};

	/// Subscribes to the local hero's spawn and to despawns. Asserts that every dependency is set.
	void Initialize(Dependencies dependencies);
	/// Removes every subscription, the zones' included, and stops the captures; a second call does nothing.
	void Deinitialize();

	/// Each zone in spawn order: with allowTheOnlyOneExtraction a zone counts only while it holds exactly one
	/// contestant; with checkProgress an own hero or bot gains CaptureSpeed x the frame time and extracts at 1,
	/// without it every own hero or bot there extracts at once (the extermination).
	void ProcessAllZonesExtractions(bool allowTheOnlyOneExtraction, bool checkProgress);
	/// Marks the unit extracted and sends its despawn to every client; the local hero's extraction also ends the
	/// raid and raises onLocalHeroExtracted. A unit already extracted is left alone.
	void ExtractUnit(Unit& unit);

	/// Stops every zone's sound, clears its contestants and switches it off.
	void DisableExtractionZones();
	void EnableExtractionZones();

	/// The zones spawned on this client, in spawn order.
	const std::vector<ExtractionZone*>& Zones() const { return zones; }
	/// The local hero left the raid through a zone (or the extermination's pass).
	bool LocalHeroExtracted() const { return localHeroExtracted; }

	/// A hero or bot became or stopped being a contestant of a zone.
	Event<Objective&, Unit&> onUnitEntersBounds;
	Event<Objective&, Unit&> onUnitExitsBounds;
	/// Raised after the local hero's extraction ended the raid.
	Event<Unit&> onLocalHeroExtracted;

protected:
	void Awake() override;
	void LateUpdate() override;
	void OnDestroy() override;

private:
	struct ZoneSubscription
	{
		platform::core::Handle<ExtractionZone> zone;
		Event<Objective&, Unit&>::Handler enters;
		Event<Objective&, Unit&>::Handler exits;
	};

	void SpawnExtractionZones(Unit& localHero);
	void SpawnExtractionZone(ExtractionZoneGenref& genref);
	void OnUnitEntersBounds(Objective& objective, Unit& unit);
	void OnUnitExitsBounds(Objective& objective, Unit& unit);
	void OnUnitDespawned(Unit& unit);
	void ProcessZoneExtraction(ExtractionZone& zone, bool allowTheOnlyOneExtraction, bool checkProgress);
	/// The extraction sound plays while the zone's only contestant is not a mob.
	static void UpdateSound(ExtractionZone& zone);
	void Unsubscribe();

	Dependencies services;
	bool initialized = false;
	platform::core::Random random{0};
	std::vector<ExtractionZone*> zones;
	std::vector<ZoneSubscription> zoneSubscriptions;
	bool localHeroExtracted = false;
	/// The managers subscribed to, which a scene's teardown may destroy first.
	platform::core::Handle<PlayersManager> playersHandle;
	platform::core::Handle<UnitsManager> unitsHandle;
	Event<Unit&>::Handler observedHandler;
	Event<Unit&>::Handler despawnedHandler;
};

} // namespace Zarnok
