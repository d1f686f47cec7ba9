/*
 * Drives a hero's health, armour and magazine bars from events on the unit's vitality and weapon
 * controller. Bind looks both up on the entry's object, subscribes to them and fills the bars
 * once; after that each event leads to the matching refresh. Rebinding, unbinding and destruction
 * all go through Unsubscribe, which needs the handles still set to reach the events.
 */
#include "ui/match/markers/LocalHeroHUDMarkerWidget.h"

#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "ui/framework/toolkit/Bar.h"
#include "ui/match/markers/BarFill.h"

namespace Zarnok::UI
{

void LocalHeroHUDMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& entry)
{
	HeroHUDMarkerWidget::Bind(entry);
	// Handlers of a former bind go first: once vitality and weaponHost are overwritten below, the
	// old events can no longer be reached.
	Unsubscribe();
	unit = entry.Object().GetComponent<Unit>();
	vitality = unit ? unit->Vitality() : nullptr;
	if (VitalityComponent* component = vitality.Get())
	{
		// Seeded before the first refresh, so that refresh sees a change of 0, below
		// MinAnimatedPctDelta, rather than a jump from the last hero's value.
		healthPctLast = component->NormalizedHealth();
		healthHandler = platform::runtime::BindMethod<&LocalHeroHUDMarkerWidget::RefreshHealth>(this);
		component->OnHealthChanged.Add(healthHandler);
		RefreshHealth(component->CurrentHealth());
		armorPctLast = component->NormalizedArmor();
		armorHandler = platform::runtime::BindMethod<&LocalHeroHUDMarkerWidget::RefreshArmor>(this);
		component->OnArmorChanged.Add(armorHandler);
		RefreshArmor(component->CurrentArmor());
	}
	weaponHost = unit ? unit->GetComponent<UnitWeaponController>() : nullptr;
	UnitWeaponController* host = weaponHost.Get();
	if (host != nullptr)
	{
		magazineHandler = platform::runtime::BindMethod<&LocalHeroHUDMarkerWidget::OnMagazineChanged>(this);
		host->OnMagazineChanged.Add(magazineHandler);
	}
	// Runs without a controller too: nullptr hides a magazine bar that an earlier unit may have
	// left on.
	RefreshMagazine(host != nullptr ? host->CurrentWeapon() : nullptr);
}

void LocalHeroHUDMarkerWidget::Unbind(OlvernLib::UI::MarkerEntry& /*entry*/)
{
	Unsubscribe();
}

void LocalHeroHUDMarkerWidget::Unsubscribe()
{
	if (VitalityComponent* component = vitality.Get())
	{
		component->OnHealthChanged.Remove(healthHandler);
		component->OnArmorChanged.Remove(armorHandler);
	}
	if (UnitWeaponController* host = weaponHost.Get())
	{
		host->OnMagazineChanged.Remove(magazineHandler);
	}
	// Cleared after the removals, so a repeated call finds nothing left to remove.
	vitality = nullptr;
	weaponHost = nullptr;
	unit = nullptr;
}

void LocalHeroHUDMarkerWidget::RefreshHealth(int32_t /*health*/)
{
	// The event's number is ignored; the fraction is read back from vitality.
	if (OlvernLib::UI::Bar* bar = healthBar.Get(); bar != nullptr && vitality)
	{
		FillMarkerBar(vitality->NormalizedHealth(), *bar, healthPctLast, MinAnimatedPctDelta);
	}
}

void LocalHeroHUDMarkerWidget::RefreshArmor(int32_t armor)
{
	OlvernLib::UI::Bar* bar = armorBar.Get();
	if (bar == nullptr || !vitality)
	{
		return;
	}
	bar->Object().SetActive(armor > 0);
	if (armor > 0)
	{
		FillMarkerBar(vitality->NormalizedArmor(), *bar, armorPctLast, MinAnimatedPctDelta);
	}
}

void LocalHeroHUDMarkerWidget::OnMagazineChanged(Weapon& weapon, int32_t /*rounds*/)
{
	RefreshMagazine(&weapon);
}

void LocalHeroHUDMarkerWidget::RefreshMagazine(Weapon* weapon)
{
	OlvernLib::UI::Bar* bar = magazineBar.Get();
	if (bar == nullptr)
	{
		return;
	}
	bar->Object().SetActive(weapon != nullptr);
	if (weapon != nullptr)
	{
		bar->FillImmediate(weapon->NormalizedMagazine());
	}
}

} // namespace Zarnok::UI
