#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "ui/match/markers/HeroHUDMarkerWidget.h"

#include <cstdint>

namespace OlvernLib::UI
{
class Bar;
}

namespace Zarnok
{
class Unit;
class UnitWeaponController;
class VitalityComponent;
class Weapon;
} // namespace Zarnok

namespace Zarnok::UI
{

/// The local hero's name with its health, armour and magazine bars: health and armour move animated on changes
/// above MinAnimatedPctDelta, the armour bar shows only while armour is left, the magazine bar only while a weapon
/// is held. Main thread only.
class LocalHeroHUDMarkerWidget final : public HeroHUDMarkerWidget
{
public:
	static constexpr float MinAnimatedPctDelta = 0.06f;

	/// Set in the template.
	platform::core::Handle<OlvernLib::UI::Bar> healthBar;
	platform::core::Handle<OlvernLib::UI::Bar> armorBar;
	platform::core::Handle<OlvernLib::UI::Bar> magazineBar;

	void Bind(OlvernLib::UI::MarkerEntry& entry) override;
	void Unbind(OlvernLib::UI::MarkerEntry& entry) override;

protected:
	void OnDestroy() override { Unsubscribe(); }

private:
	void RefreshHealth(int32_t health);
	void RefreshArmor(int32_t armor);
	void RefreshMagazine(Weapon* weapon);
	void OnMagazineChanged(Weapon& weapon, int32_t rounds);
	void Unsubscribe();

	platform::core::Handle<Unit> unit;
	platform::core::Handle<VitalityComponent> vitality;
	platform::core::Handle<UnitWeaponController> weaponHost;
	float healthPctLast = 0.0f;
	float armorPctLast = 0.0f;
	Event<int32_t>::Handler healthHandler;
	Event<int32_t>::Handler armorHandler;
	Event<Weapon&, int32_t>::Handler magazineHandler;
};

} // namespace Zarnok::UI
