/*
 * Keeps the widget subscribed to the local hero's aid kit while enabled. The players manager
 * reports heroes to OnHeroAssigned and OnHeroUnassigned, which move the kit's three events from
 * one hero to the next; start and finish redraw the view, while updates go through the overridable
 * OnEffectUpdate. Binding the same method to the same object again identifies a kit handler for
 * removal, so those handlers are not stored.
 */
#include "ui/match/overlays/HeroSupplyWidget.h"

#include "match/combat/weapons/AidKitSupply.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void HeroSupplyWidget::Awake()
{
	players = DependencyInjectionCore::ContainerHolder::Container().TryResolve<PlayersManager>().get();
}

void HeroSupplyWidget::OnEnable()
{
	if (PlayersManager* manager = players.Get())
	{
		if (Unit* unit = manager->LocalControlledUnitReference().Value())
		{
			OnHeroAssigned(unit);
		}
		assignedHandler = BindMethod<&HeroSupplyWidget::OnHeroAssigned>(this);
		unassignedHandler = BindMethod<&HeroSupplyWidget::OnHeroUnassigned>(this);
		manager->LocalControlledUnitReference().onAssigned.Add(assignedHandler);
		manager->LocalControlledUnitReference().onUnassigned.Add(unassignedHandler);
	}
	// Drawn even without a manager or a hero, so a subclass's RefreshView must cope with Supply()
	// being null.
	RefreshView();
}

void HeroSupplyWidget::OnDisable()
{
	// Unsubscribed whether or not a hero is left: nothing may call a disabled widget.
	OnHeroUnassigned();
	if (PlayersManager* manager = players.Get())
	{
		manager->LocalControlledUnitReference().onAssigned.Remove(assignedHandler);
		manager->LocalControlledUnitReference().onUnassigned.Remove(unassignedHandler);
	}
}

void HeroSupplyWidget::OnHeroAssigned(Unit* unit)
{
	// Dropping the former kit first keeps a repeated assignment of the same hero from subscribing
	// twice.
	OnHeroUnassigned();
	hero = unit;
	AidKitSupply* kit = unit != nullptr ? unit->GetComponent<AidKitSupply>() : nullptr;
	supply = kit;
	if (kit != nullptr)
	{
		kit->OnEffectStart.Add(BindMethod<&HeroSupplyWidget::OnEffectChanged>(this));
		kit->OnEffectFinish.Add(BindMethod<&HeroSupplyWidget::OnEffectChanged>(this));
		kit->OnEffectUpdate.Add(BindMethod<&HeroSupplyWidget::OnEffectTick>(this));
	}
	RefreshView();
}

void HeroSupplyWidget::OnHeroUnassigned()
{
	hero = nullptr;
	if (AidKitSupply* kit = supply.Get())
	{
		kit->OnEffectStart.Remove(BindMethod<&HeroSupplyWidget::OnEffectChanged>(this));
		kit->OnEffectFinish.Remove(BindMethod<&HeroSupplyWidget::OnEffectChanged>(this));
		kit->OnEffectUpdate.Remove(BindMethod<&HeroSupplyWidget::OnEffectTick>(this));
	}
	supply = nullptr;
}

} // namespace Zarnok::UI
