#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/match/overlays/LocalHeroFollower.h"

#include <cstdint>
#include <vector>

namespace OlvernLib::UI
{
class Bar;
}

namespace platform::ui
{
class Graphic;
class Image;
class Text;
} // namespace platform::ui

namespace Zarnok
{
class Unit;
class UnitWeaponController;
class Weapon;
} // namespace Zarnok

// The HUD's read-out; the reload ring above the hero is Zarnok::ReloadingWidget.
namespace UI::ControlsOverlay
{

/// The ammunition read-out of the controls overlay: the magazine bar and count, the reserve of the current weapon's
/// ammunition type, a reload bar shown while the weapon reloads, and the no-ammunition look once both magazine and
/// reserve are empty. Follows the local hero's weapon host and current weapon while enabled and keeps no
/// subscription while disabled. Main thread only.
class ReloadingWidget final : public platform::core::Component
{
public:
	// Set in the template.
	platform::core::Handle<platform::ui::Image> backImage;
	platform::core::Handle<platform::ui::Image> iconImage;
	platform::core::Handle<platform::ui::Image> frameImage;
	platform::core::Handle<OlvernLib::UI::Bar> magazineBar;
	platform::core::Handle<OlvernLib::UI::Bar> reloadBar;
	platform::core::Handle<platform::ui::Text> magazineAmmoText;
	platform::core::Handle<platform::ui::Text> totalAmmoText;
	/// Tinted with the reserve's state.
	std::vector<platform::core::Handle<platform::ui::Graphic>> totalAmmoGraphics;

	platform::math::Color backColorAnyAmmo{0.0f, 0.0f, 0.0f, 0.3f};
	platform::math::Color backColorNoAmmo{1.0f, 0.0f, 0.0f, 0.3f};
	platform::math::Color iconColorAnyAmmo = platform::math::Color::White();
	platform::math::Color iconColorNoAmmo = platform::math::Color::Red();
	platform::math::Color frameColorAnyAmmo{0.5f, 0.5f, 0.5f, 1.0f};
	platform::math::Color frameColorNoAmmo = platform::math::Color::Red();

	/// The magazine bar and count, the reserve count and the colours of both, and the look of the images.
	void UpdateMagazineDisplay(const Zarnok::Weapon& weapon);
	/// The reload bar is active exactly while weapon reloads, filled to its progress.
	void UpdateReloadDisplay(const Zarnok::Weapon& weapon);
	/// The hero whose weapon is shown; null without one.
	Zarnok::Unit* Hero() const { return hero.Get(); }

protected:
	/// Asserts that the template set every image, bar and text (and no empty graphic); picks the text colours of
	/// the ids Ammo and Error (white without the design asset).
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnHeroAssigned(Zarnok::Unit* unit);
	void OnHeroUnassigned();
	void OnWeaponChanged(Zarnok::Weapon* previous, Zarnok::Weapon* current);
	void OnAmmoTotalChanged(Zarnok::AmmoType type, int32_t total, int32_t change);
	void OnMagazineAmmoChanged(Zarnok::Weapon& weapon, int32_t cartridges);
	/// Reload started, completed or aborted.
	void OnReloadStateChanged(Zarnok::Weapon& weapon);
	void OnReloadUpdate(Zarnok::Weapon& weapon, float progress);
	void Subscribe(Zarnok::UnitWeaponController& host);
	void Subscribe(Zarnok::Weapon& weapon);
	/// Removes the handlers from the followed weapon host and weapon (those that still live) and forgets both.
	void UnsubscribeHost();
	void UnsubscribeWeapon();
	platform::math::Color AmmoStateColor(int32_t count) const;

	Zarnok::UI::LocalHeroFollower follower;
	platform::math::Color ammoColor = platform::math::Color::White();
	platform::math::Color errorColor = platform::math::Color::White();
	platform::core::Handle<Zarnok::Unit> hero;
	platform::core::Handle<Zarnok::UnitWeaponController> weaponHost;
	platform::core::Handle<Zarnok::Weapon> weapon;
};

} // namespace UI::ControlsOverlay
