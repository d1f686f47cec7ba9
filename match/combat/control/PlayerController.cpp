/*
 * Polls the held actions once per frame, passes them to the step object as one frame of data, and
 * spreads its result over the weapon, the melee host, the focus and the movement input. Taps and
 * single presses arrive through callbacks instead, which are attached only while the actions are
 * enabled. Setup has to come first: before it, Update returns early and enabling does nothing. The
 * focus and the step feed each other, the target going in and the look direction coming out. Death
 * stops control but leaves the component running.
 */
#include "match/combat/control/PlayerController.h"

#include "match/combat/IPlayerActions.h"
#include "match/combat/IPlayerWeaponHost.h"
#include "match/combat/ISettingsManager.h"
#include "match/combat/SettingType.h"
#include "match/combat/SpreadSector.h"
#include "match/combat/Weapon.h"
#include "match/combat/control/AimLine.h"
#include "match/combat/control/FocusRenderer.h"
#include "match/combat/control/ReloadingWidget.h"
#include "match/combat/control/UserControlls.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Assert.h"
#include "platform/core/EngineObject.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputActionAsset.h"
#include "shell/core/SignalBus.h"

namespace Zarnok
{

namespace
{
// Factor on the melee range for the drawn sector: a range of 2 is drawn 2.4 long.
constexpr float MeleeSectorReach = 1.2f;
/// Metres above the hero's feet the aim line runs (about the gun's height).
constexpr float AimLineHeight = 1.0f;
// Used when no unit list is given. It lives at namespace scope so that a reference to it stays
// valid after SetUpCompanions returns.
const std::vector<Unit*> NoUnits;
} // namespace

PlayerController::PlayerController() = default;

// Defined here because the header only forward-declares UserControlls, and unique_ptr needs the
// complete type to delete it.
PlayerController::~PlayerController() = default;

void PlayerController::Setup(Parts heroParts)
{
	platform::core::Assert(heroParts.unit != nullptr && heroParts.unit->MovementController() != nullptr,
	                       "PlayerController needs the hero unit with its movement controller");
	parts = std::move(heroParts);
	// Has to exist before ReadSettings, which writes into it. Update also takes a non-null step as
	// the sign that Setup has run.
	step = std::make_unique<PlayerControlStep>(parts.aimAssist);
	controls = std::make_unique<UserControlls>();

	// Only records the action with its handler; EnableActions attaches it. The stored pointers
	// lead into controls, so controls must not be replaced while the list is in use.
	const auto onPerformed = [this](platform::input::InputAction& action, void (PlayerController::*handle)())
	{
		performedHandlers.push_back(
			{&action, platform::input::ActionCallbacks::Handler::FromCallable(
						  [this, handle](const platform::input::CallbackContext&) { (this->*handle)(); })});
	};
	onPerformed(controls->Recharge, &PlayerController::OnRecharge);
	onPerformed(controls->Squat, &PlayerController::OnSquat);
	onPerformed(controls->UseSupply, &PlayerController::OnUseSupply);
	onPerformed(controls->Map, &PlayerController::OnClickMap);
	onPerformed(controls->TapMelee, &PlayerController::OnMeleeTap);
	onPerformed(controls->TapFire, &PlayerController::OnFireTap);

	if (VitalityComponent* vitality = parts.unit->Vitality())
	{
		diedHandler = vitality->OnDied_Validated.AddCallable([this](const DamageInfoValidated& i) { OnDied(i); });
	}
	if (parts.weapon != nullptr)
	{
		shotHandler = parts.weapon->ShotEvent().AddCallable([this](Weapon& w) { OnWeaponShot(w); });
		weaponChangedHandler = parts.weapon->WeaponChangedEvent().AddCallable([this](Weapon*, Weapon* current)
		                                                                      { OnWeaponChanged(current); });
	}
	SetUpCompanions();

	ReadSettings();
	// An OnEnable that ran before Setup found no controls and did nothing, so the enabling is made
	// up for here, unless the component is inactive.
	EnableActions(IsActiveAndEnabled() && !dead);
}

void PlayerController::ReadSettings()
{
	if (parts.settings != nullptr)
	{
		step->debugAimAssistIntensity = parts.settings->GetSetting<float>(SettingType::AimAssistDebugIntensity);
		step->turnToMoveDirUsualDelay = parts.settings->GetSetting<float>(SettingType::TurnToMoveDirDelay);
		step->turnToMoveDirAfterSnapDelay = parts.settings->GetSetting<float>(SettingType::TurnToMoveDirAfterSnapDelay);
	}
	if (parts.signalBus != nullptr)
	{
		// The trailing this is the key under which Unsubscribe later drops both subscriptions with
		// one call.
		parts.signalBus->Subscribe<SettingChangedSignal<bool>>(
			[this](const SettingChangedSignal<bool>& changed)
			{
				if (changed.SettingType == SettingType::AimAssistDebug)
				{
					step->useDebugAimAssist = changed.Value;
				}
			},
			this);
		parts.signalBus->Subscribe<SettingChangedSignal<float>>(
			[this](const SettingChangedSignal<float>& changed)
			{
				switch (changed.SettingType)
				{
					case SettingType::TurnToMoveDirAfterSnapDelay:
						step->turnToMoveDirAfterSnapDelay = changed.Value;
						break;
					case SettingType::TurnToMoveDirDelay:
						step->turnToMoveDirUsualDelay = changed.Value;
						break;
					case SettingType::AimAssistDebugIntensity:
						step->debugAimAssistIntensity = changed.Value;
						break;
					// Float settings of other types come through the same signal and are ignored.
					default:
						break;
				}
			},
			this);
	}
}

// Creates the focus, the sector and the aim line before it calls OnWeaponChanged, which uses all
// three without checking them.
void PlayerController::SetUpCompanions()
{
	platform::core::SceneObject& hero = parts.unit->Object();
	platform::core::SceneObject& focusObject = platform::core::SceneObject::Create("FocusController", &hero);
	focus = focusObject.AddComponent<FocusController>();
	focus->Setup(parts.units != nullptr ? *parts.units : NoUnits, parts.fog);
	FocusRenderer::CreateFor(*focus);
	sector = SpreadSector::CreateUnder(hero, hero.GetTransform());
	aimLine = AimLine::CreateUnder(hero, {0.0f, AimLineHeight, 0.0f});
	if (parts.weapon != nullptr)
	{
		ReloadingWidget::CreateUnder(hero);
		// The weapon already in hand raises no change event here, so its values are applied
		// directly. It may be null.
		OnWeaponChanged(parts.weapon->CurrentWeapon());
	}
	focus->SetupConfiguration(parts.focusConfiguration);
}

// Both callers get here only when there is a weapon host, so parts.weapon is not checked. A null
// weapon sets the aim line's length to zero, while the focus and the sector keep the values of the
// previous weapon.
void PlayerController::OnWeaponChanged(Weapon* weapon)
{
	if (weapon == nullptr)
	{
		aimLine->distance = 0.0f;
		return;
	}
	focus->SetupConfiguration(parts.focusConfiguration);
	focus->Distance = parts.weapon->AimDistance();
	sector->SetAngle(weapon->CurrentSpreadAngle());
	sector->SetDistance(parts.weapon->AimDistance());
	aimLine->distance = parts.weapon->AimDistance();
}

void PlayerController::OnWeaponShot(Weapon&)
{
	// Uses the same clock as frame.sceneTime in ControlStep, so the step can compare the two
	// times.
	step->OnWeaponShot(platform::core::Time::TimeSinceLevelLoad(), focus->Target() != nullptr);
}

void PlayerController::OnEnable()
{
	// Enabling the component again after death must not bring the input back.
	EnableActions(controls != nullptr && !dead);
}

void PlayerController::OnDisable()
{
	EnableActions(false);
}

void PlayerController::EnableActions(bool enable)
{
	if (controls == nullptr)
	{
		return;
	}
	// Includes the actions that are only polled and so have no entry in performedHandlers.
	platform::input::InputAction* const actions[] = {
		&controls->Move,      &controls->Look,      &controls->PressLookAround, &controls->ReleaseLookAround,
		&controls->PressFire, &controls->TapFire,   &controls->TapMelee,        &controls->Recharge,
		&controls->Squat,     &controls->UseSupply, &controls->Melee,           &controls->Map};
	for (platform::input::InputAction* action : actions)
	{
		enable ? action->Enable() : action->Disable();
	}
	for (ActionHandler& entry : performedHandlers)
	{
		// Removing first keeps each handler attached at most once. Without it, OnEnable followed
		// by a second enabling would make one press act twice.
		entry.action->Performed().Remove(entry.handler);
		if (enable)
		{
			entry.action->Performed().Add(entry.handler);
		}
	}
}

void PlayerController::OnDestroy()
{
	EnableActions(false);
	Unsubscribe();
	// The handles are empty if Setup never ran, so each one is checked before its object is
	// destroyed.
	if (FocusController* focusController = focus.Get())
	{
		platform::core::EngineObject::Destroy(focusController->Object());
	}
	if (SpreadSector* spreadSector = sector.Get())
	{
		platform::core::EngineObject::Destroy(spreadSector->Object());
	}
	if (AimLine* line = aimLine.Get())
	{
		platform::core::EngineObject::Destroy(line->Object());
	}
}

// Also works on a controller that was never set up, as the pointers in parts are then null.
// Otherwise the parts must still be alive here.
void PlayerController::Unsubscribe()
{
	if (parts.unit != nullptr)
	{
		if (VitalityComponent* vitality = parts.unit->Vitality())
		{
			vitality->OnDied_Validated.Remove(diedHandler);
		}
	}
	if (parts.weapon != nullptr)
	{
		parts.weapon->ShotEvent().Remove(shotHandler);
		parts.weapon->WeaponChangedEvent().Remove(weaponChangedHandler);
	}
	if (parts.signalBus != nullptr)
	{
		parts.signalBus->UnSubscribeFromAll(this);
	}
}

void PlayerController::OnDied(const DamageInfoValidated&)
{
	// Nothing in this class resets the flag. It is set before the rest so that any later enabling
	// already sees it.
	dead = true;
	EnableActions(false);
	focus->SetFocused(nullptr);
	focus->SetEnabled(false);
	sector->Object().SetActive(false);
	aimLine->Object().SetActive(false);
}

void PlayerController::OnRecharge()
{
	if (parts.weapon != nullptr)
	{
		parts.weapon->TryReload();
	}
}

void PlayerController::OnUseSupply()
{
	if (parts.supplies != nullptr)
	{
		parts.supplies->TryUse();
	}
}

void PlayerController::OnMeleeTap()
{
	// Only informs the step. The attack itself starts in ControlStep, when the step's result asks
	// for it.
	step->OnMeleeTap(focus->Target());
}

void PlayerController::OnFireTap()
{
	step->OnFireTap(platform::core::Time::TimeSinceLevelLoad(), focus->Target());
}

void PlayerController::OnSquat()
{
	// The stance is read back from the movement instead of being kept in a flag here, so the
	// toggle stays right when something else changes it.
	UnitMovementController& movement = *parts.unit->MovementController();
	movement.SetSquatting(!movement.Squatting());
}

void PlayerController::OnClickMap()
{
	if (parts.overlays != nullptr)
	{
		parts.overlays->ShowMap(!parts.overlays->IsMapOverlayOnTop());
	}
}

void PlayerController::Update()
{
	if (step == nullptr)
	{
		return;
	}
	if (!dead)
	{
		ControlStep();
	}
	// Comes after ControlStep so that the sector reflects this frame's look state and wish to
	// fire, not those of the frame before.
	UpdateSpreadSector(parts.unit->MovementController()->input.isLookingAround);
}

void PlayerController::ControlStep()
{
	const Weapon* weapon = parts.weapon != nullptr ? parts.weapon->CurrentWeapon() : nullptr;
	PlayerControlFrame frame;
	frame.move = controls->Move.ReadValue();
	frame.look = controls->Look.ReadValue();
	frame.pressFire = controls->PressFire.IsInProgress();
	frame.melee = controls->Melee.IsInProgress();
	frame.sceneTime = platform::core::Time::TimeSinceLevelLoad();
	frame.deltaTime = platform::core::Time::DeltaTime();
	frame.unitPosition = parts.unit->position;
	// This frame's look direction reaches the focus only at the end of this method, so the target
	// read here was chosen without it.
	frame.focusTarget = focus->Target();
	// Without a weapon or its definition, the frame keeps its default delay and aim assist.
	if (weapon != nullptr && weapon->Def() != nullptr)
	{
		frame.firstShotDelay = weapon->Def()->FirstShotDelay;
		frame.weaponAimAssist = weapon->AutoAimSettings();
	}

	const PlayerControlResult result = step->Step(frame);
	if (result.meleeAttack && parts.melee != nullptr)
	{
		parts.melee->Attack();
	}
	if (parts.weapon != nullptr)
	{
		// Passed on every frame, false included, so the trigger is let go as soon as the step
		// stops asking for fire.
		parts.weapon->SetFireIsOn(result.fireIsOn);
	}
	focus->SetDirection(result.movement.lookDirection);
	// Replaces the whole input, so whatever else was written to it since the last frame is lost.
	// Update reads isLookingAround from it right afterwards.
	parts.unit->MovementController()->input = result.movement;
}

// Melee takes precedence over the gun. The gun's sector needs a weapon that is not reloading and
// one reason to show: looking around, a wish to fire, a held fire action or a focused target. With
// just a focused target, for example, it is shown with attack colour 0.
void PlayerController::UpdateSpreadSector(bool looking)
{
	const Weapon* weapon = parts.weapon != nullptr ? parts.weapon->CurrentWeapon() : nullptr;
	const bool meleeAttacking = parts.melee != nullptr && parts.melee->IsAttacking();
	const bool melee = parts.melee != nullptr && (controls->Melee.IsInProgress() || meleeAttacking);
	const bool gun = weapon != nullptr && !weapon->Reloading() &&
	                 (looking || step->WantFire() || controls->PressFire.IsInProgress() || focus->Target() != nullptr);
	sector->Enable(melee || gun);
	if (gun && !melee)
	{
		// An empty magazine keeps the colour at 0 even while the step wants to fire.
		sector->SetAttackColorCof(step->WantFire() && weapon->AmmoMagazine() > 0 ? 1.0f : 0.0f);
		sector->SetAngle(weapon->CurrentSpreadAngle());
		sector->SetDistance(parts.weapon->AimDistance());
	}
	else if (looking && !melee && weapon != nullptr)
	{
		// Reached only during a reload, since looking would otherwise have made gun true. The
		// sector is disabled then, but its angle keeps following the weapon.
		sector->SetAngle(weapon->CurrentSpreadAngle());
	}
	if (melee)
	{
		// Merely holding the melee action shows the sector at 0; looking around, a tap or a
		// running attack raises it to 1.
		sector->SetAttackColorCof(looking || step->DidTapMelee() || meleeAttacking ? 1.0f : 0.0f);
		sector->SetAngle(parts.melee->Angle());
		sector->SetDistanceNow(parts.melee->Range() * MeleeSectorReach);
	}
}

} // namespace Zarnok
