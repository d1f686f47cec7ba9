#pragma once

#include "libs/utils/Event.h"
#include "match/combat/control/PlayerController.h"

namespace ZarnokProtocol
{
struct PlayerSpawnEvent;
}

namespace Zarnok
{

class PlayersManager;

/// Gives the hero that the local player controls its PlayerController when the players manager spawns it, driving
/// the hero's own weapon host, melee host and aid kit. Subscribe it after whatever arms the spawned units, so that
/// the controller finds the hero armed. Lives as long as the raid's scene; players must outlive it. Main thread only.
class LocalHeroControl
{
public:
	/// parts: everything of PlayerController::Parts but the unit and its hosts, shared by every hero spawned.
	LocalHeroControl(PlayersManager& players, PlayerController::Parts parts);
	~LocalHeroControl();
	LocalHeroControl(const LocalHeroControl&) = delete;
	LocalHeroControl& operator=(const LocalHeroControl&) = delete;

private:
	void OnPlayerSpawned(Unit& unit);

	PlayersManager& playersManager;
	PlayerController::Parts sharedParts;
	Event<Unit&, const ZarnokProtocol::PlayerSpawnEvent&>::Handler spawnHandler;
};

} // namespace Zarnok
