/*
 * Holds a unit's current firearm and turns fire and reload requests into remote calls. A request
 * on the owning peer is tested against the weapon and sent through Send; the handlers registered
 * in Initialize check the sender and then act on the weapon. The weapon's own events flow the
 * other way: the Handle methods raise them again on the host and add sound, noise and the
 * write-back of the magazine count, so listeners stay subscribed to the host while weapons change.
 * Initialize must run first, since it sets the unit, the services and the parent object of the
 * weapons.
 */
#include "match/combat/weapons/UnitWeaponController.h"

#include "libs/utils/D.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/combat/EquipmentManager.h"
#include "match/combat/ShootingConfig.h"
#include "match/combat/StatsManager.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/BulletShotProcessor.h"
#include "match/combat/weapons/UnitWeaponSyncController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/VitalityComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>
#include <stdexcept>

namespace Zarnok
{

using platform::runtime::BindMethod;

namespace
{
// Seconds over which the reload sound of the local hero fades out when the reload ends.
constexpr float ReloadSoundFade = 0.3f;
constexpr uint8_t RangeWeaponItemType = 1;
} // namespace

void UnitWeaponController::Initialize(const Services& given)
{
	// A repeated call would otherwise create a second WeaponHost child and subscribe to the unit's
	// death again.
	if (initialized)
	{
		return;
	}
	unit = GetComponent<Unit>();
	D::Assert(unit != nullptr && given.Room != nullptr && given.Defs != nullptr && given.Stats != nullptr &&
	              given.Equipment != nullptr,
	          "UnitWeaponController: needs a Unit, a room client, definitions, stats and the equipment stats");
	initialized = true;
	services = given;
	platform::core::SceneObject& host = platform::core::SceneObject::Create("WeaponHost", &Object());
	host.GetTransform().SetLocalPosition({});
	host.GetTransform().SetLocalRotation(platform::math::Quaternion::Identity());
	weaponHost = &host.GetTransform();
	// The fallback keeps firePoint non-null, because SetWeaponLocally dereferences it when it
	// builds the shot processor.
	platform::core::Transform* point = GetTransform().Find("FirePoint");
	firePoint = point != nullptr ? point : &GetTransform();
	platform::room::NetworkView& view = unit->NetworkView();
	view.RegisterRpc("SingleShotRPC",
	                 [this](std::span<const platform::room::RpcArgument>, const platform::room::MessageInfo& info)
	                 {
						 if (SentByController(info))
						 {
							 SingleShotRPC();
						 }
					 });
	view.RegisterRpc("ReloadRPC",
	                 [this](std::span<const platform::room::RpcArgument>, const platform::room::MessageInfo& info)
	                 {
						 if (SentByController(info))
						 {
							 ReloadRPC();
						 }
					 });
	// Comes after unit is set: the sync controller reads OwnerUnit() at once to register its own
	// call on the same view.
	Object().AddComponent<UnitWeaponSyncController>().Initialize(*this, *services.Room);
	// A unit without vitality at this moment is simply not followed for death.
	if (VitalityComponent* vitality = unit->Vitality())
	{
		vitality->OnDied_Validated.Add(BindMethod<&UnitWeaponController::OnUnitDied>(this));
	}
}

void UnitWeaponController::OnUnitDied(const DamageInfoValidated& /*info*/)
{
	// A body never keeps firing or reloading, on any peer.
	SetFireIsOn(false);
	if (currentWeapon != nullptr)
	{
		currentWeapon->AbortReload();
	}
}

void UnitWeaponController::OnDestroy()
{
	// Before Initialize the unit pointer is still null, so the flag is tested before it is used.
	if (VitalityComponent* vitality = initialized ? unit->Vitality() : nullptr)
	{
		vitality->OnDied_Validated.Remove(BindMethod<&UnitWeaponController::OnUnitDied>(this));
	}
}

// The controlling actor is looked up for each message, so when control of the view moves to
// another peer, that peer's calls are accepted from then on and the former one's are dropped.
bool UnitWeaponController::SentByController(const platform::room::MessageInfo& info) const
{
	// A forged call would make another player's unit fire, reload or spend cartridges on every peer.
	return info.SenderActor == unit->NetworkView().ControllerActor();
}

// Replaces the weapon in a fixed order: find the definition, drop the old weapon, build and set up
// the new one, subscribe, then announce. Nothing is sent from here, so each peer has to equip the
// item itself.
void UnitWeaponController::SetWeaponLocally(const StorageItemData& item, int32_t itemIndex)
{
	D::Assert(initialized && item.type == RangeWeaponItemType);
	const std::string itemId = item.id.value_or(std::string());
	const RangeWeaponDef* const* def = services.Defs->RangeWeaponDefDict.Find(itemId);
	// Tested before the old weapon is touched, so an unknown id throws and leaves the unit with
	// the weapon it had.
	if (def == nullptr)
	{
		throw std::out_of_range("UnitWeaponController: no ranged weapon definition '" + itemId + "'");
	}
	// Kept aside because DestroyCurrentWeapon clears currentWeapon, while the change event still
	// has to name the old one.
	Weapon* previous = currentWeapon;
	DestroyCurrentWeapon();
	platform::core::SceneObject& object = platform::core::SceneObject::Create(itemId, &weaponHost->Object());
	object.GetTransform().SetLocalPosition({});
	object.GetTransform().SetLocalRotation(platform::math::Quaternion::Identity());
	MonoStatsController& stats =
		services.Stats->CreateMonoStatsController(services.Equipment->GetWeaponStats(item), object.GetTransform());
	Weapon& weapon = object.AddComponent<Weapon>();
	weapon.Setup(**def, item.currentAmmo, stats, *this,
	             MakeShotProcessor((*def)->ShotProcessorType, *firePoint, *unit, services.Vitality));
	// Subscribed after Setup, so whatever the weapon raises while being set up does not reach the
	// host; the first magazine count is announced by hand below instead.
	weapon.OnShot.Add(BindMethod<&UnitWeaponController::HandleShot>(this));
	weapon.OnMagazineAmmoChanged.Add(BindMethod<&UnitWeaponController::HandleMagazine>(this));
	weapon.OnReloadStart.Add(BindMethod<&UnitWeaponController::HandleReloadStart>(this));
	weapon.OnReloadComplete.Add(BindMethod<&UnitWeaponController::HandleReloadComplete>(this));
	weapon.OnReloadAborted.Add(BindMethod<&UnitWeaponController::HandleReloadAborted>(this));
	weapon.OnReloadUpdate.Add(BindMethod<&UnitWeaponController::HandleReloadUpdate>(this));
	currentWeapon = &weapon;
	currentItemIndex = itemIndex;
	// Raised directly rather than through HandleMagazine, so equipping writes nothing to the item
	// table. Both events come after currentWeapon and currentItemIndex are set, so a handler that
	// asks the host sees the new weapon.
	OnMagazineChanged.Raise(weapon, weapon.AmmoMagazine());
	OnWeaponChanged.Raise(previous, currentWeapon);
}

void UnitWeaponController::DestroyCurrentWeapon()
{
	if (currentWeapon == nullptr)
	{
		return;
	}
	// The old weapon lives on until the end of the frame. Left subscribed, a late magazine event
	// from it would be written to the table row of the weapon that replaces it.
	currentWeapon->OnShot.Remove(BindMethod<&UnitWeaponController::HandleShot>(this));
	currentWeapon->OnMagazineAmmoChanged.Remove(BindMethod<&UnitWeaponController::HandleMagazine>(this));
	currentWeapon->OnReloadStart.Remove(BindMethod<&UnitWeaponController::HandleReloadStart>(this));
	currentWeapon->OnReloadComplete.Remove(BindMethod<&UnitWeaponController::HandleReloadComplete>(this));
	currentWeapon->OnReloadAborted.Remove(BindMethod<&UnitWeaponController::HandleReloadAborted>(this));
	currentWeapon->OnReloadUpdate.Remove(BindMethod<&UnitWeaponController::HandleReloadUpdate>(this));
	// Destroyed at the end of the frame, so that the weapon-changed handlers can still read it.
	platform::core::EngineObject::Destroy(currentWeapon->Object());
	currentWeapon = nullptr;
	currentItemIndex = -1;
}

// Runs on the owning peer for player input and on the others for the received call. A repeated
// state returns early, which also means no event and so no message.
void UnitWeaponController::SetFireIsOn(bool fireIsOn)
{
	if (currentWeapon == nullptr || currentWeapon->FireIsOn() == fireIsOn)
	{
		return;
	}
	currentWeapon->SetFireIsOn(fireIsOn);
	// Tested on press and on release alike, so pulling the trigger with a weapon that needs a
	// reload asks for one. On peers that do not own the unit TryReload does nothing, so the
	// request goes out once.
	if (currentWeapon->NeedReload() && currentWeapon->CanReload())
	{
		TryReload();
	}
	// On the owning peer this event is what makes UnitWeaponSyncController send the new state to
	// the other peers.
	OnFireChanged.Raise(*currentWeapon, fireIsOn);
}

void UnitWeaponController::TrySingleShot()
{
	// While the trigger is held the weapon is already firing, so a single shot on top of it is
	// ignored.
	if (currentWeapon == nullptr || !unit->IsMine() || currentWeapon->FireIsOn())
	{
		return;
	}
	if (currentWeapon->CanShoot())
	{
		// The shot is not fired here: the call targets this peer too, so the owner shoots through
		// SingleShotRPC like the others.
		Send("SingleShotRPC");
	}
	else if (currentWeapon->NeedReload() && currentWeapon->CanReload())
	{
		TryReload();
	}
}

void UnitWeaponController::TryReload()
{
	if (currentWeapon != nullptr && unit->IsMine() && currentWeapon->CanReload())
	{
		Send("ReloadRPC");
	}
}

// A failed send is logged and not repeated, so that shot or reload is lost.
void UnitWeaponController::Send(const char* method)
{
	if (!services.Room->Rpc(unit->NetworkView(), method, platform::room::TargetGroup::All, 0, {}))
	{
		platform::core::Log::Error(std::string("UnitWeaponController: could not send ") + method + " for view " +
		                           std::to_string(unit->ViewId()));
	}
}

// CanShoot is not asked again here, because the sending peer has already decided. A peer that has
// no weapon for the unit at that moment ignores the call.
void UnitWeaponController::SingleShotRPC()
{
	if (currentWeapon != nullptr)
	{
		currentWeapon->SingleShotForce();
	}
}

void UnitWeaponController::ReloadRPC()
{
	if (currentWeapon != nullptr)
	{
		currentWeapon->Reload();
	}
}

void UnitWeaponController::GainTotalAmmo(AmmoType type, int32_t amount)
{
	const CommonSettings& settings = services.Defs->CommonSettings;
	int32_t cap = 0;
	switch (type)
	{
		case AmmoType::Pistol:
			cap = settings.AmmoTotalMaxPistol;
			break;
		case AmmoType::Rifle:
			cap = settings.AmmoTotalMaxRifle;
			break;
		case AmmoType::Shotgun:
			cap = settings.AmmoTotalMaxShotgun;
			break;
		default:
			return;
	}
	const int32_t old = ammo.Total(type);
	// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
	// With a cap of 120 and 100 in reserve, a gain of 50 becomes 20; with 130 in reserve the room
	// is 0 and nothing is added. The event below is raised even for a change of 0.
	const int32_t change = ammo.Change(type, std::clamp(amount, 0, std::max(cap - old, 0)));
	// The change made, not the one asked for: the floating texts show what the reserve really got.
	onAmmoTotalChanged.Raise(type, ammo.Total(type), change);
}

bool UnitWeaponController::FireIsOn() const
{
	return currentWeapon != nullptr && currentWeapon->FireIsOn();
}

int32_t UnitWeaponController::WeaponMagazine() const
{
	return currentWeapon != nullptr ? currentWeapon->AmmoMagazine() : 0;
}

bool UnitWeaponController::Reloading() const
{
	return currentWeapon != nullptr && currentWeapon->Reloading();
}

float UnitWeaponController::AimDistance() const
{
	D::Assert(currentWeapon != nullptr, "UnitWeaponController::AimDistance needs a current weapon");
	return std::min(currentWeapon->ProjectileFlyDist(), ShootingConfig::Instance().MaxAimDistance());
}

// Returns 0, as for a unit standing still, when there is no movement controller or Initialize has
// not run yet.
float UnitWeaponController::MovementFactor() const
{
	const UnitMovementController* movement = unit != nullptr ? unit->MovementController() : nullptr;
	return movement != nullptr ? movement->CurrentSpeedNormalized() : 0.0f;
}

platform::math::Vector3 UnitWeaponController::Position() const
{
	return GetTransform().Position();
}

// Listeners are told first, then the shot is made audible by one of two routes. With a noise
// manager the sound is handed to it and the method returns, since playing it here as well would
// double it.
void UnitWeaponController::HandleShot(Weapon& weapon)
{
	OnShot.Raise(weapon);
	if (services.Noise != nullptr && unit != nullptr)
	{
		services.Noise->MakeShotNoise(*unit, weapon.Def()->ShotSound);
		return;
	}
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	// Without an audio system, or with no shot sound named in the definition, the shot stays
	// silent.
	if (audio != nullptr && !weapon.Def()->ShotSound.empty())
	{
		audio->Play3D(weapon.Def()->ShotSound, Position(), 1.0f);
	}
}

// Listeners run before the table is written, so one that reads the item's row during the event
// still finds the old count. The row gets the weapon's count as it stands after they have run.
void UnitWeaponController::HandleMagazine(Weapon& weapon, int32_t cartridges)
{
	OnMagazineChanged.Raise(weapon, cartridges);
	// A weapon dropped or handed over later keeps its loaded cartridges.
	if (services.Storage != nullptr && currentItemIndex >= 0 &&
	    static_cast<size_t>(currentItemIndex) < services.Storage->items.size())
	{
		services.Storage->items[static_cast<size_t>(currentItemIndex)].currentAmmo = weapon.AmmoMagazine();
	}
}

// The sound belongs to the locally controlled unit alone, while the event is raised for each unit.
// The handle is kept so that completing or aborting the reload can fade the sound out.
void UnitWeaponController::HandleReloadStart(Weapon& weapon)
{
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	if (unit->IsLocalControlled() && audio != nullptr && !weapon.Def()->ReloadingSound.empty())
	{
		reloadingSound = audio->PlayFollowing(weapon.Def()->ReloadingSound, GetTransform(), 1.0f);
	}
	OnReloadStart.Raise(weapon);
}

void UnitWeaponController::HandleReloadUpdate(Weapon& weapon, float progress)
{
	OnReloadUpdate.Raise(weapon, progress);
}

void UnitWeaponController::HandleReloadComplete(Weapon& weapon)
{
	StopReloadingSound();
	OnReloadComplete.Raise(weapon);
}

void UnitWeaponController::HandleReloadAborted(Weapon& weapon)
{
	StopReloadingSound();
	OnReloadAborted.Raise(weapon);
}

// Shared by both ways a reload can end. The handle is cleared even if the sound has already run
// out, so a later call cannot touch an old sound.
void UnitWeaponController::StopReloadingSound()
{
	if (reloadingSound.IsPlaying())
	{
		reloadingSound.FadeOut(ReloadSoundFade);
	}
	reloadingSound = {};
}

} // namespace Zarnok
