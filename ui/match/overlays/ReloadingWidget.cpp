/*
 * Keeps the ammunition read-out in step with the local hero's current weapon through three levels
 * of subscription: the follower reports the hero, the hero's weapon host reports weapon and
 * reserve changes, and the weapon reports magazine and reload changes. A change at one level drops
 * the handlers below it before new ones are added. The event handlers pass a weapon to the two
 * update methods, which read the state from it rather than from the event's numbers. OnEnable
 * starts the chain and OnDisable takes it all down.
 */
#include "ui/match/overlays/ReloadingWidget.h"

#include "libs/utils/D.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/toolkit/Bar.h"
#include "ui/meta/TextColorsDesignsContainer.h"

#include <algorithm>
#include <string>

namespace UI::ControlsOverlay
{

using platform::math::Color;
using platform::runtime::BindMethod;
using Zarnok::Unit;
using Zarnok::UnitWeaponController;
using Zarnok::Weapon;
using Zarnok::UI::TextColorId;

void ReloadingWidget::UpdateMagazineDisplay(const Weapon& shown)
{
	magazineBar->FillImmediate(shown.NormalizedMagazine());
	const int32_t total = shown.AmmoTotal();
	totalAmmoText->SetText(std::to_string(total));
	for (const platform::core::Handle<platform::ui::Graphic>& graphic : totalAmmoGraphics)
	{
		// The reserve and the magazine are coloured separately, while the images need both to be
		// empty. With magazine 0 and reserve 30, the magazine count gets the error colour, the
		// reserve the normal one, and the images keep their any-ammo colours; at 0 and 0
		// everything changes.
		graphic->SetColor(AmmoStateColor(total));
	}
	const int32_t magazine = shown.AmmoMagazine();
	magazineAmmoText->SetText(std::to_string(magazine));
	magazineAmmoText->SetColor(AmmoStateColor(magazine));
	const bool noAmmo = magazine < 1 && total < 1;
	iconImage->SetColor(noAmmo ? iconColorNoAmmo : iconColorAnyAmmo);
	frameImage->SetColor(noAmmo ? frameColorNoAmmo : frameColorAnyAmmo);
	backImage->SetColor(noAmmo ? backColorNoAmmo : backColorAnyAmmo);
}

void ReloadingWidget::UpdateReloadDisplay(const Weapon& shown)
{
	// The bar is switched before it is filled, and an inactive bar is not filled.
	reloadBar->Object().SetActive(shown.Reloading());
	if (shown.Reloading())
	{
		reloadBar->FillImmediate(shown.NormalizedReloadingProgress());
	}
}

void ReloadingWidget::Awake()
{
	// An empty totalAmmoGraphics list passes; only an empty handle inside it fails, since
	// UpdateMagazineDisplay dereferences each one.
	const bool complete = backImage.Get() != nullptr && iconImage.Get() != nullptr && frameImage.Get() != nullptr &&
	                      magazineBar.Get() != nullptr && reloadBar.Get() != nullptr &&
	                      magazineAmmoText.Get() != nullptr && totalAmmoText.Get() != nullptr &&
	                      std::ranges::none_of(totalAmmoGraphics, [](const auto& g) { return g.Get() == nullptr; });
	D::Assert(complete, "ControlsReloadingWidget: the template leaves an image, bar, text or graphic unset");
	const auto designs =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::UI::TextColorsDesignsContainer>();
	if (designs == nullptr)
	{
		return;
	}
	if (const Zarnok::UI::TextColorDesign* design = designs->GetByIdOrDefault(TextColorId::Ammo))
	{
		ammoColor = design->Color();
	}
	if (const Zarnok::UI::TextColorDesign* design = designs->GetByIdOrDefault(TextColorId::Error))
	{
		errorColor = design->Color();
	}
}

void ReloadingWidget::OnEnable()
{
	follower.Start(BindMethod<&ReloadingWidget::OnHeroAssigned>(this),
	               BindMethod<&ReloadingWidget::OnHeroUnassigned>(this));
}

void ReloadingWidget::OnDisable()
{
	// The follower is stopped first so that it cannot report a hero again once the handlers have
	// been removed.
	follower.Stop();
	OnHeroUnassigned();
}

void ReloadingWidget::OnHeroAssigned(Unit* unit)
{
	// Clearing first means a second report, even of the same hero, never leaves the handlers added
	// twice.
	OnHeroUnassigned();
	hero = unit;
	UnitWeaponController* host = unit != nullptr ? unit->GetComponent<UnitWeaponController>() : nullptr;
	if (host == nullptr)
	{
		return;
	}
	// The current weapon is drawn at once, because the events announce only later changes.
	if (const Weapon* current = host->CurrentWeapon())
	{
		UpdateMagazineDisplay(*current);
		UpdateReloadDisplay(*current);
	}
	Subscribe(*host);
}

void ReloadingWidget::OnHeroUnassigned()
{
	UnsubscribeHost();
	hero = nullptr;
}

void ReloadingWidget::OnWeaponChanged(Weapon* /*previous*/, Weapon* current)
{
	// The followed weapon is known from the weapon handle, so the previous argument is not needed.
	UnsubscribeWeapon();
	if (current == nullptr)
	{
		return;
	}
	Subscribe(*current);
	UpdateMagazineDisplay(*current);
	UpdateReloadDisplay(*current);
}

void ReloadingWidget::OnAmmoTotalChanged(Zarnok::AmmoType type, int32_t /*total*/, int32_t /*change*/)
{
	const Weapon* current = weapon.Get();
	// The host reports every ammunition type; a change to a type the current weapon does not fire
	// leaves the display alone.
	if (current != nullptr && current->Def() != nullptr && current->Def()->AmmoType == type)
	{
		UpdateMagazineDisplay(*current);
	}
}

void ReloadingWidget::OnMagazineAmmoChanged(Weapon& changed, int32_t /*cartridges*/)
{
	UpdateMagazineDisplay(changed);
	UpdateReloadDisplay(changed);
}

void ReloadingWidget::OnReloadStateChanged(Weapon& changed)
{
	UpdateReloadDisplay(changed);
}

void ReloadingWidget::OnReloadUpdate(Weapon& changed, float /*progress*/)
{
	UpdateReloadDisplay(changed);
}

void ReloadingWidget::Subscribe(UnitWeaponController& host)
{
	weaponHost = host;
	host.OnWeaponChanged.Add(BindMethod<&ReloadingWidget::OnWeaponChanged>(this));
	host.onAmmoTotalChanged.Add(BindMethod<&ReloadingWidget::OnAmmoTotalChanged>(this));
	// A weapon already in hand is followed at once, without waiting for OnWeaponChanged.
	if (Weapon* current = host.CurrentWeapon())
	{
		Subscribe(*current);
	}
}

void ReloadingWidget::Subscribe(Weapon& followed)
{
	weapon = followed;
	followed.OnMagazineAmmoChanged.Add(BindMethod<&ReloadingWidget::OnMagazineAmmoChanged>(this));
	// Start, completion and abort share one handler, which asks the weapon whether it is reloading
	// and so need not know which event came.
	followed.OnReloadStart.Add(BindMethod<&ReloadingWidget::OnReloadStateChanged>(this));
	followed.OnReloadComplete.Add(BindMethod<&ReloadingWidget::OnReloadStateChanged>(this));
	followed.OnReloadAborted.Add(BindMethod<&ReloadingWidget::OnReloadStateChanged>(this));
	followed.OnReloadUpdate.Add(BindMethod<&ReloadingWidget::OnReloadUpdate>(this));
}

void ReloadingWidget::UnsubscribeHost()
{
	// The weapon goes first, and this also runs when the host is already gone, as the weapon may
	// outlive it.
	UnsubscribeWeapon();
	if (UnitWeaponController* host = weaponHost.Get())
	{
		host->OnWeaponChanged.Remove(BindMethod<&ReloadingWidget::OnWeaponChanged>(this));
		host->onAmmoTotalChanged.Remove(BindMethod<&ReloadingWidget::OnAmmoTotalChanged>(this));
	}
	weaponHost = nullptr;
}

void ReloadingWidget::UnsubscribeWeapon()
{
	if (Weapon* followed = weapon.Get())
	{
		// Each Remove builds an equal delegate from the same method and object. The list must
		// mirror Subscribe: an event added there and missed here would keep calling this widget.
		followed->OnMagazineAmmoChanged.Remove(BindMethod<&ReloadingWidget::OnMagazineAmmoChanged>(this));
		followed->OnReloadStart.Remove(BindMethod<&ReloadingWidget::OnReloadStateChanged>(this));
		followed->OnReloadComplete.Remove(BindMethod<&ReloadingWidget::OnReloadStateChanged>(this));
		followed->OnReloadAborted.Remove(BindMethod<&ReloadingWidget::OnReloadStateChanged>(this));
		followed->OnReloadUpdate.Remove(BindMethod<&ReloadingWidget::OnReloadUpdate>(this));
	}
	weapon = nullptr;
}

Color ReloadingWidget::AmmoStateColor(int32_t count) const
{
	// Zero counts as empty: 0 gives errorColor and 1 gives ammoColor.
	return count < 1 ? errorColor : ammoColor;
}

} // namespace UI::ControlsOverlay
