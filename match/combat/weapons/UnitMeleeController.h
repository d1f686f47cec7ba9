#pragma once

#include "libs/utils/Event.h"
#include "match/combat/IPlayerActions.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Zarnok
{

class MeleeWeapon;
class Unit;

/// The host of a unit's melee weapon, on every unit. An attack is decided by the peer that controls the unit's
/// view and replayed on every peer by the remote call "AttackRPC", honoured only from that peer. The swing's hit
/// moment is the swing clip's "HitEvent" where the unit's model plays one; otherwise (a model without a swing clip,
/// or no model) it comes HitMomentDelay seconds after the attack starts on each peer. Main thread only.
class UnitMeleeController final : public platform::core::Component, public IPlayerMeleeHost
{
public:
	/// Seconds from the start of a swing to its hit moment when no swing clip calls it.
	static constexpr float HitMomentDelay = 0.25f;

	/// Takes the services, makes the "MeleeHost" child and registers "AttackRPC" on the unit's view. Asserts that
	/// the object carries a Unit and that Room, Defs and Stats are set. A second call does nothing.
	void Initialize(const UnitWeaponController::Services& services);
	/// Equips the melee item on this peer. Asserts the item is a melee weapon (type 7); throws std::out_of_range
	/// for an id without definition.
	void SetMeleeLocally(const UnitWeaponController::StorageItemData& item);
	/// On the controlling peer, with a weapon off cooldown and a living unit: the swing on every peer.
	void Attack() override;
	bool IsAttacking() const override;
	float Angle() const override;
	float Range() const override;

	MeleeWeapon* CurrentWeapon() const { return currentWeapon; }
	/// Called while OnMeleeAttackStart is raised by a layer whose swing clip will call the hit moment: this swing
	/// gets no timed hit.
	void HitMomentFromClip() { hitMomentFromClip = true; }
	/// The hit moment of a swing clip: the current weapon's cast unless the unit is dead.
	void CastHit();

	Event<> OnMeleeAttackStart;

private:
	void AttackRPC();
	platform::core::Routine SwingRoutine();

	UnitWeaponController::Services services;
	Unit* unit = nullptr;
	platform::core::Transform* meleeHost = nullptr;
	MeleeWeapon* currentWeapon = nullptr;
	bool initialized = false;
	bool hitMomentFromClip = false;
};

} // namespace Zarnok
