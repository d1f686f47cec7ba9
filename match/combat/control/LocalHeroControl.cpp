/*
 * Listens for player spawns and, when the spawned unit is the one under local control, adds a
 * PlayerController to it, set up with the shared parts plus the unit's own hosts.
 */
#include "match/combat/control/LocalHeroControl.h"

#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"

namespace Zarnok
{

LocalHeroControl::LocalHeroControl(PlayersManager& players, PlayerController::Parts parts)
	: playersManager(players)
	, sharedParts(std::move(parts))
{
	// The callback captures this, so the destructor has to remove it before the object goes.
	spawnHandler = playersManager.onPlayerSpawned.AddCallable(
		[this](Unit& unit, const ZarnokProtocol::PlayerSpawnEvent&) { OnPlayerSpawned(unit); });
}

LocalHeroControl::~LocalHeroControl()
{
	playersManager.onPlayerSpawned.Remove(spawnHandler);
}

void LocalHeroControl::OnPlayerSpawned(Unit& unit)
{
	if (&unit != playersManager.LocalControlledUnit())
	{
		return;
	}
	// Works on a copy, so sharedParts stays complete for the next spawn.
	PlayerController::Parts parts = sharedParts;
	parts.unit = &unit;
	parts.weapon = unit.GetComponent<UnitWeaponController>();
	parts.melee = unit.GetComponent<UnitMeleeController>();
	parts.supplies = unit.GetComponent<AidKitSupply>();
	unit.Object().AddComponent<PlayerController>().Setup(std::move(parts));
}

} // namespace Zarnok
