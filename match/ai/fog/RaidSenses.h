#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"

namespace platform::core
{
class SceneObject;
}
namespace platform::room
{
class RoomClient;
}
namespace Zarnok::Networking
{
class MatchEventChannel;
}

namespace Zarnok
{

class FogOfWarManager;
class LootContainersManager;
class Lootable;
class NoiseManager;
class PlayersManager;
class Unit;
class UnitsManager;

/// What the local player sees and hears of a running raid: the noise manager with the map's noise traps, the
/// fog-of-war world with the manager of the units' fog controllers, a footstep noise controller on every unit, and
/// the fog over every loot container. Made when the raid's managers stand, dropped before they go. Main thread only.
class RaidSenses
{
public:
	struct Dependencies
	{
		UnitsManager* Units = nullptr;
		PlayersManager* Players = nullptr;
		Networking::MatchEventChannel* Channel = nullptr;
		const platform::room::RoomClient* Room = nullptr;
		/// The map's loot containers; nullptr: a map without loot.
		LootContainersManager* Containers = nullptr;
	};

	/// Loads the noise and fog design values. Asserts that Units and Players are set.
	explicit RaidSenses(const Dependencies& dependencies);
	~RaidSenses();
	RaidSenses(const RaidSenses&) = delete;
	RaidSenses& operator=(const RaidSenses&) = delete;

	NoiseManager& Noise() const { return *noise; }
	FogOfWarManager& Fog() const { return *fog; }

private:
	void OnUnitSpawned(Unit& unit);

	platform::core::Handle<UnitsManager> units;
	platform::core::Handle<LootContainersManager> containers;
	platform::core::Handle<platform::core::SceneObject> root;
	NoiseManager* noise = nullptr;
	FogOfWarManager* fog = nullptr;
	Event<Unit&>::Handler spawnedHandler;
	Event<Lootable&>::Handler containerHandler;
};

} // namespace Zarnok
