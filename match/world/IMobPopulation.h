#pragma once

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

class Definitions;
class LootContainersManager;
class MapManager;
class EquipmentManager;
class StatsManager;
class StorageManager;
class UnitsManager;
class VitalityManager;

/// The raid's mobs as the gameplay scene drives them: planned and given their loot on every client while the raid
/// loads (the engine's generator seeded with the room seed), then spawned through the authority by the master
/// client once the match has started.
class IMobPopulation
{
public:
	/// What the population works with; every pointer must outlive its Deinitialize.
	struct Services
	{
		platform::room::RoomClient* Room = nullptr;
		Networking::MatchEventChannel* Channel = nullptr;
		UnitsManager* Units = nullptr;
		StorageManager* Storage = nullptr;
		VitalityManager* Vitality = nullptr;
		MapManager* Map = nullptr;
		LootContainersManager* LootContainers = nullptr;
		const Definitions* Defs = nullptr;
		const StatsManager* Stats = nullptr;
		const EquipmentManager* Equipment = nullptr;
	};

	virtual ~IMobPopulation() = default;

	/// Every client: subscribes and draws the mobs of the map's monster groups.
	virtual void Initialize(const Services& services) = 0;
	/// Every client, right after Initialize: rolls each planned mob's loot into a storage of its own.
	virtual void GenerateLoot() = 0;
	/// Master client only, once the start event has arrived: asks the authority to spawn every planned mob.
	virtual void SpawnMonsters() = 0;
	/// Drops the subscriptions of Initialize; a second call does nothing.
	virtual void Deinitialize() = 0;
};

} // namespace Zarnok
