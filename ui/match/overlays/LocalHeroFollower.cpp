/*
 * Keeps one pair of handlers on the players manager's hero reference, and holds copies of them so
 * that Stop can remove the same two.
 */
#include "ui/match/overlays/LocalHeroFollower.h"

#include "match/world/PlayersManager.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

void LocalHeroFollower::Start(Event<Unit*>::Handler onAssigned, Event<>::Handler onUnassigned)
{
	Stop();
	players = DependencyInjectionCore::ContainerHolder::Container().Resolve<PlayersManager>().get();
	PlayersManager* manager = players.Get();
	if (manager == nullptr)
	{
		return;
	}
	OlvernLib::Utilities::ReactiveReference<Unit>& hero = manager->LocalControlledUnitReference();
	if (hero.IsAssigned())
	{
		// Called before the handlers are moved into the members, since a moved-from handler can no
		// longer be relied on.
		onAssigned(hero.Value());
	}
	assigned = std::move(onAssigned);
	unassigned = std::move(onUnassigned);
	hero.onAssigned.Add(assigned);
	hero.onUnassigned.Add(unassigned);
}

void LocalHeroFollower::Stop()
{
	if (PlayersManager* manager = players.Get())
	{
		manager->LocalControlledUnitReference().onAssigned.Remove(assigned);
		manager->LocalControlledUnitReference().onUnassigned.Remove(unassigned);
	}
	players = nullptr;
	assigned = {};
	unassigned = {};
}

} // namespace Zarnok::UI
