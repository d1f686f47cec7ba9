/*
 * Runs a unit's melee swings across the network. Initialize must come first, since it creates the
 * weapon's parent object and registers the remote call; SetMeleeLocally then builds the weapon
 * under it. Attack only checks and sends, and the swing itself starts in AttackRPC on each peer,
 * the sender included. The hit follows from the swing clip or from a timed routine, and both end
 * in CastHit.
 */
#include "match/combat/weapons/UnitMeleeController.h"

#include "libs/utils/D.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/MeleeWeapon.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/room/RoomClient.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/records/MatchResultRecords.h"

#include <stdexcept>

namespace Zarnok
{

namespace
{
constexpr uint8_t MeleeWeaponItemType = 7;
} // namespace

void UnitMeleeController::Initialize(const UnitWeaponController::Services& given)
{
	// A second pass would create another "MeleeHost" child and register the remote call again.
	if (initialized)
	{
		return;
	}
	unit = GetComponent<Unit>();
	D::Assert(unit != nullptr && given.Room != nullptr && given.Defs != nullptr && given.Stats != nullptr,
	          "UnitMeleeController: needs a Unit, a room client, definitions and stats");
	initialized = true;
	services = given;
	platform::core::SceneObject& host = platform::core::SceneObject::Create("MeleeHost", &Object());
	host.GetTransform().SetLocalPosition({});
	host.GetTransform().SetLocalRotation(platform::math::Quaternion::Identity());
	meleeHost = &host.GetTransform();
	unit->NetworkView().RegisterRpc(
		"AttackRPC",
		[this](std::span<const platform::room::RpcArgument>, const platform::room::MessageInfo& info)
		{
			// A forged swing would abort the victim's reload and hit for it on every peer.
			if (info.SenderActor == unit->NetworkView().ControllerActor())
			{
				AttackRPC();
			}
		});
}

void UnitMeleeController::SetMeleeLocally(const UnitWeaponController::StorageItemData& item)
{
	D::Assert(initialized && item.type == MeleeWeaponItemType);
	const std::string itemId = item.id.value_or(std::string());
	// Looked up before the old weapon is destroyed, so an unknown id throws with the current
	// weapon still equipped.
	const MeleeWeaponDef* const* def = services.Defs->MeleeWeaponDefDict.Find(itemId);
	if (def == nullptr)
	{
		throw std::out_of_range("UnitMeleeController: no melee weapon definition '" + itemId + "'");
	}
	if (currentWeapon != nullptr)
	{
		platform::core::EngineObject::Destroy(currentWeapon->Object());
		currentWeapon = nullptr;
	}
	platform::core::SceneObject& object = platform::core::SceneObject::Create((*def)->Id, &meleeHost->Object());
	object.GetTransform().SetLocalPosition({});
	object.GetTransform().SetLocalRotation(platform::math::Quaternion::Identity());
	currentWeapon = &object.AddComponent<MeleeWeapon>();
	currentWeapon->Setup(**def, *services.Stats, *unit, services.Vitality);
}

void UnitMeleeController::Attack()
{
	// IsMine limits the decision to the controlling peer; the other peers only replay it. A unit
	// without a vitality component cannot attack at all.
	if (currentWeapon == nullptr || !unit->IsMine() || currentWeapon->IsOnCooldown() || unit->Vitality() == nullptr ||
	    unit->Vitality()->IsDead())
	{
		return;
	}
	// Nothing is changed on the weapon here. If the send fails, no swing starts on this peer
	// either, and the cooldown is not used up by this call.
	if (!services.Room->Rpc(unit->NetworkView(), "AttackRPC", platform::room::TargetGroup::All, 0, {}))
	{
		platform::core::Log::Error("UnitMeleeController: could not send AttackRPC for view " +
		                           std::to_string(unit->ViewId()));
	}
}

bool UnitMeleeController::IsAttacking() const
{
	return currentWeapon != nullptr && currentWeapon->IsAttacking();
}

float UnitMeleeController::Angle() const
{
	return currentWeapon != nullptr && currentWeapon->WeaponDef() != nullptr ? currentWeapon->WeaponDef()->Angle : 0.0f;
}

float UnitMeleeController::Range() const
{
	return currentWeapon != nullptr && currentWeapon->WeaponDef() != nullptr ? currentWeapon->WeaponDef()->Range : 0.0f;
}

void UnitMeleeController::AttackRPC()
{
	// Checked again on arrival, because the unit may have died or lost its weapon on this peer
	// since the call was sent. The cooldown is left to the sender's check.
	if (currentWeapon == nullptr || unit->Vitality() == nullptr || unit->Vitality()->IsDead())
	{
		return;
	}
	currentWeapon->Attack();
	// A swing interrupts a reload of the firearm, on every peer that replays it.
	if (const auto* weapons = GetComponent<UnitWeaponController>(); weapons != nullptr && weapons->CurrentWeapon())
	{
		weapons->CurrentWeapon()->AbortReload();
	}
	// Must be cleared before the event is raised: a layer sets it through HitMomentFromClip while
	// the handlers run. Clearing it afterwards would drop that answer and add a timed hit to the
	// clip's own.
	hitMomentFromClip = false;
	OnMeleeAttackStart.Raise();
	if (!hitMomentFromClip)
	{
		StartRoutine(SwingRoutine());
	}
}

void UnitMeleeController::CastHit()
{
	// The hit comes later than the start of the swing, so a unit that dies in between deals no
	// hit.
	if (currentWeapon != nullptr && unit != nullptr && unit->Vitality() != nullptr && !unit->Vitality()->IsDead())
	{
		currentWeapon->Cast();
	}
}

platform::core::Routine UnitMeleeController::SwingRoutine()
{
	co_await platform::core::WaitSeconds{HitMomentDelay};
	CastHit();
}

} // namespace Zarnok
