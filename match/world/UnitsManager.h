#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::core
{
class ObjectTemplate;
}
namespace platform::room
{
class RoomClient;
}
namespace Zarnok::Networking
{
class MatchEventChannel;
}
namespace ZarnokProtocol
{
struct PlayerDespawnEvent;
}

namespace Zarnok
{

class Definitions;
class ILocalUnits;
class IMovementAgent;
class StatsManager;
class Unit;
struct UnitDef;

/// Spawns, builds, finds and despawns the units of a raid, which it owns. Units are made from one unit template
/// and get their model from "Visuals/Units/<visuals id>" templates. Lookups by view id are linear scans in spawn
/// order. A PlayerDespawnEvent is taken only from the actor that controls the unit's view (its owner, or the
/// master client for bots and mobs); any other sender is refused by the event channel. Main thread only.
class UnitsManager final : public platform::core::Component
{
public:
	/// What the manager works with; every reference must outlive its Deinitialize.
	struct Dependencies
	{
		platform::room::RoomClient* Room = nullptr;
		Networking::MatchEventChannel* Channel = nullptr;
		const Definitions* Defs = nullptr;
		const StatsManager* Stats = nullptr;
		const ILocalUnits* LocalUnits = nullptr;
		std::shared_ptr<const platform::core::ObjectTemplate> UnitTemplate;
		/// The room seed: the model variant of a unit is drawn from it and the view id, the same on every client.
		int32_t Seed = 0;
		/// Makes the agent that carries a unit; unset: the unit's NavMeshAgent, none without one.
		std::function<std::unique_ptr<IMovementAgent>(Unit&)> MakeAgent;
	};

	/// Root of the unit models.
	static constexpr const char* VisualsPath = "Visuals/Units/";

	/// Takes the dependencies and subscribes to despawn events. Asserts that all references and the template are
	/// set.
	void Initialize(Dependencies dependencies);
	/// Unsubscribes and despawns every unit, last spawned first. A second call does nothing.
	void DeInitialize();

	/// Makes the unit of viewId from the template at position and rotation, builds it from definition configId,
	/// and raises onUnitSpawned. Throws std::out_of_range naming configId for an unknown definition, and
	/// std::invalid_argument for a view id 0 or one the room client has already.
	Unit& Spawn(int32_t viewId, const std::string& configId, platform::math::Vector3 position,
	            platform::math::Quaternion rotation);
	/// Removes the unit, destroys its object at the end of the frame and raises onUnitDespawned.
	void Despawn(Unit& unit);
	/// The first spawned unit of viewId; nullptr when none.
	Unit* TryGetUnit(int32_t viewId) const;
	const std::vector<Unit*>& Units() const { return units; }

	/// Despawns the unit of the event's view id; an unknown id is ignored.
	void OnUnitDespawnEvent(const ZarnokProtocol::PlayerDespawnEvent& event);

	Event<Unit&> onUnitSpawned;
	Event<Unit&> onUnitDespawned;

protected:
	void OnDestroy() override;

private:
	void Build(Unit& unit, const UnitDef& def);
	void AttachVisuals(Unit& unit, const UnitDef& def);
	void Unsubscribe();
	bool MaySendDespawn(int32_t sender, const ZarnokProtocol::PlayerDespawnEvent& event) const;

	Dependencies services;
	bool initialized = false;
	std::vector<Unit*> units;
};

} // namespace Zarnok
