/*
 * Takes the hero's weapon magazine as the starting ammo, then lets its shot and melee events drive
 * the results manager. A hero without one of the two controllers skips that part.
 */
#include "shell/raid/HeroResultsFeed.h"

#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/MatchResultsManager.h"
#include "match/world/Unit.h"
#include "platform/core/Handle.h"

namespace Zarnok
{

void FeedMatchResults(Unit& hero, MatchResultsManager& results)
{
	// The callbacks capture this handle, so each event looks the manager up again before using it.
	const platform::core::Handle<MatchResultsManager> handle(results);
	if (UnitWeaponController* weapons = hero.GetComponent<UnitWeaponController>())
	{
		results.SetInitialAmmo(weapons->WeaponMagazine());
		weapons->OnShot.AddCallable(
			[handle](Weapon&)
			{
				if (MatchResultsManager* live = handle.Get())
				{
					live->OnPlayerShot();
				}
			});
	}
	if (UnitMeleeController* melee = hero.GetComponent<UnitMeleeController>())
	{
		melee->OnMeleeAttackStart.AddCallable(
			[handle]
			{
				if (MatchResultsManager* live = handle.Get())
				{
					live->OnPlayerMelee();
				}
			});
	}
}

} // namespace Zarnok
