#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"

namespace Zarnok
{
class PlayersManager;
class Unit;
} // namespace Zarnok

namespace Zarnok::UI
{

/// Follows the local hero of the root container's players manager for a HUD widget, through the manager's hero
/// reference. Main thread only.
class LocalHeroFollower
{
public:
	/// Stops a running follow, resolves the players manager (none: nothing is followed), calls onAssigned with the
	/// hero held now when there is one, then subscribes onAssigned and onUnassigned to the reference.
	void Start(Event<Unit*>::Handler onAssigned, Event<>::Handler onUnassigned);
	/// Removes what Start subscribed; nothing when the manager is gone (its events went with it).
	void Stop();

private:
	platform::core::Handle<PlayersManager> players;
	Event<Unit*>::Handler assigned;
	Event<>::Handler unassigned;
};

} // namespace Zarnok::UI
