#pragma once

#include "libs/utils/Event.h"
#include "match/world/IUnitVisuals.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Zarnok
{

class UnitAnimationController;
class UnitMeshController;
class UnitRigController;
class UnitWeaponController;
class Weapon;
class WeaponView;
struct RangeWeaponDef;

/// The look of a unit on its model: it follows the unit's firearm, putting the weapon's model ("Visuals/Weapons/"
/// + its visuals name) in the right palm, the left hand on the model's grip and the animator on the weapon's hold
/// type, shows the muzzle flash for every shot and fades the weapon with the body. Meta previews call
/// SetWeaponView directly. Main thread only.
class UnitVisuals final : public platform::core::Component, public IUnitVisuals
{
public:
	UnitVisuals();
	~UnitVisuals() override;

	/// Set on the model's template: the radius of the unit's hitbox capsule and of its navigation agent with it.
	float hitboxRadius = 0.5f;
	float navmeshAgentRadius = 0.5f;

	/// Tells the rig and animation controllers, follows the unit's weapon host, shows its current weapon and gives
	/// the unit's hitbox capsule and navigation agent the model's radii.
	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;
	float NavmeshAgentRadius() const override { return navmeshAgentRadius; }

	/// Replaces the weapon model by def's, its renderers joining the model's mesh controller; nullptr (and no model)
	/// when the name is not a plain name or no model of that name exists (logged).
	WeaponView* SetWeaponView(const RangeWeaponDef& def);
	/// The model leaves the mesh controller and is destroyed at once.
	void DestroyWeaponView();
	WeaponView* CurrentWeaponView() const { return weaponView.Get(); }
	Unit* AttachedUnit() const { return unit.Get(); }

	UnitRigController* Rig() const;
	UnitAnimationController* Animation() const;

private:
	void OnWeaponChanged(Weapon* previous, Weapon* next);
	void OnWeaponShot(Weapon& weapon);
	UnitMeshController* Mesh() const;

	platform::core::Handle<Unit> unit;
	platform::core::Handle<UnitWeaponController> weaponHost;
	platform::core::Handle<WeaponView> weaponView;
	Event<Weapon*, Weapon*>::Handler weaponChangedHandler;
	Event<Weapon&>::Handler shotHandler;
	platform::core::Handle<Weapon> shotWeapon;
};

} // namespace Zarnok
