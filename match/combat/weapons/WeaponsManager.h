#pragma once

#include "match/combat/weapons/UnitWeaponController.h"
#include "platform/core/Component.h"

namespace ZarnokProtocol
{
struct PlayerSpawnEvent;
}

namespace Zarnok
{

class PlayersManager;

/// Arms the raid's players and bots: when a unit spawns from the authority's spawn event it initialises the unit's
/// weapon host, equips the ranged weapon of the unit's equipment (slot 0 of its row in the match item table) and
/// fills the reserve of its ammunition type. Main thread only.
class WeaponsManager final : public platform::core::Component
{
public:
	struct Dependencies
	{
		UnitWeaponController::Services Weapons;
		PlayersManager* Players = nullptr;
	};

	/// Subscribes to the players' spawns. Asserts that Players and the weapon services are set; the references
	/// must outlive the manager or its Deinitialize. Call it before the first spawn event arrives.
	void Initialize(const Dependencies& dependencies);
	/// Unsubscribes; a second call does nothing.
	void Deinitialize();

protected:
	void OnDestroy() override;

private:
	void OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event);

	Dependencies services;
	bool initialized = false;
};

} // namespace Zarnok
