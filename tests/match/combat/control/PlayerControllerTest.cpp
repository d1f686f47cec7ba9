#include "match/combat/control/PlayerController.h"

#include "match/combat/AmmoReserve.h"
#include "match/combat/IPlayerActions.h"
#include "match/combat/IPlayerWeaponHost.h"
#include "match/combat/ISettingsManager.h"
#include "match/combat/IShotProcessor.h"
#include "match/combat/IWeaponOwner.h"
#include "match/combat/SettingType.h"
#include "match/combat/SpreadSector.h"
#include "match/combat/StatsManager.h"
#include "match/combat/Weapon.h"
#include "match/combat/control/AimLine.h"
#include "match/combat/control/UserControlls.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Handle.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/DynamicJoystick.h"
#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenControl.h"
#include "shell/core/SignalBus.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::input::GamepadButton;
using platform::input::GamepadButtonEvent;
using platform::input::Key;
using platform::input::KeyEvent;

/// The hero's weapon host, carrying its guns as the unit's host does.
class RecordingWeaponHost final : public platform::core::Component, public IPlayerWeaponHost, public IWeaponOwner
{
public:
	// Keeps the whole history of trigger values, so tests clear it before acting and then look at
	// the last one.
	void SetFireIsOn(bool value) override { trigger.push_back(value); }
	void TryReload() override { ++reloads; }
	float AimDistance() const override { return 12.0f; }
	Weapon* CurrentWeapon() const override { return current; }
	float MovementFactor() const override { return 0.0f; }
	AmmoReserve& Ammo() override { return ammo; }
	platform::math::Vector3 Position() const override { return {}; }

	/// A pistol carried by this host, made current with its change event.
	void EquipPistol()
	{
		def.Id = "Pistol";
		def.MagazineCount = 15;
		// Differs from the host's aim distance of 12, so a test can tell which of the two the aim
		// line uses.
		def.ProjectileFlyDist = 40.0f;
		Weapon& gun = platform::core::SceneObject::Create("Pistol").AddComponent<Weapon>();
		// The gun is set up before the change event goes out, so listeners never receive a
		// half-made weapon.
		gun.Setup(def, 15, stats.CreateMonoStatsController(def, gun.GetTransform()), *this, nullptr);
		// The current weapon is replaced before the event is raised, so a listener that asks the
		// host gets the new gun.
		Weapon* previous = std::exchange(current, &gun);
		changed.Raise(previous, current);
	}
	// The exchange runs while the arguments are evaluated, so listeners already find no current
	// weapon and get the old one as the first argument. The gun's object itself isn't destroyed.
	void Unequip() { changed.Raise(std::exchange(current, nullptr), nullptr); }

	Weapon* current = nullptr;
	RangeWeaponDef def;
	StatsManager stats;
	AmmoReserve ammo;
	Event<Weapon*, Weapon*>& WeaponChangedEvent() override { return changed; }
	Event<Weapon&>& ShotEvent() override { return shot; }
	Event<Weapon&>& ReloadStartEvent() override { return reloadStart; }
	Event<Weapon&, float>& ReloadUpdateEvent() override { return reloadUpdate; }
	Event<Weapon&>& ReloadCompleteEvent() override { return reloadComplete; }
	Event<Weapon&>& ReloadAbortedEvent() override { return reloadAborted; }

	std::vector<bool> trigger;
	int reloads = 0;
	Event<Weapon*, Weapon*> changed;
	Event<Weapon&> shot;
	Event<Weapon&> reloadStart;
	Event<Weapon&, float> reloadUpdate;
	Event<Weapon&> reloadComplete;
	Event<Weapon&> reloadAborted;
};

// One object plays both the map overlay and the supply user. Showing the map changes the reported
// state at once, so the next press of the map key finds it open and can close it.
class RecordingOverlays final : public IMapOverlayFlow, public IPlayerSupplyUser
{
public:
	bool IsMapOverlayOnTop() const override { return mapOnTop; }
	void ShowMap(bool show) override
	{
		mapOnTop = show;
		++toggles;
	}
	void TryUse() override { ++aidKits; }
	bool mapOnTop = false;
	int toggles = 0;
	int aidKits = 0;
};

class StoredSettings final : public ISettingsManager
{
public:
	bool HasSetting(SettingType setting) const override { return values.contains(setting); }
	bool SaveSettings() override { return true; }
	std::map<SettingType, Value> values;

protected:
	void ReadSetting(SettingType setting, Value& value) const override
	{
		// A stored value is handed over only if it holds the same type as the caller's value. A
		// missing setting or another type leaves the caller's value as it was.
		if (const auto found = values.find(setting); found != values.end() && found->second.index() == value.index())
		{
			value = found->second;
		}
	}
	void WriteSetting(SettingType setting, const Value& value) override { values[setting] = value; }
};

class PlayerControllerTest : public ::testing::Test
{
protected:
	PlayerControllerTest()
	{
		// The root is set before any component is added, so resources loaded from here on come
		// from the test data.
		platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
		movement = &heroObject.AddComponent<UnitMovementController>();
		vitality = &heroObject.AddComponent<VitalityComponent>();
		hero = &heroObject.AddComponent<Unit>();
		weapon = &heroObject.AddComponent<RecordingWeaponHost>();
		// Both delays must be stored before Setup, which reads them.
		settings.values[SettingType::TurnToMoveDirDelay] = 0.7f;
		settings.values[SettingType::TurnToMoveDirAfterSnapDelay] = 2.0f;
		controller = &heroObject.AddComponent<PlayerController>();
		PlayerController::Parts parts;
		parts.unit = hero;
		parts.weapon = weapon;
		parts.supplies = &overlays;
		parts.overlays = &overlays;
		parts.settings = &settings;
		parts.signalBus = bus;
		parts.units = &units;
		controller->Setup(std::move(parts));
		app.Step(0.02);
	}

	// Only queues the event; the next app step reads it. Inside this class the method's name hides
	// the key type, so Tap spells the type out, while Key::W still works because a name before ::
	// is never looked up as a function.
	void Key(Key key, bool down) { input.QueueEvent(KeyEvent{key, down}); }
	/// Presses and releases within one frame, then runs another.
	void Tap(platform::input::Key key)
	{
		// Press and release get a step each, so the key is down for 0.02 s: long enough to be seen
		// and far too short to count as a hold.
		Key(key, true);
		app.Step(0.02);
		Key(key, false);
		app.Step(0.02);
	}

	// Members are built in this order, so the app and the input system exist before the hero's
	// object is created.
	platform::core::HeadlessApp app;
	platform::input::InputSystem input;
	SceneObject& heroObject = SceneObject::Create("Hero");
	UnitMovementController* movement = nullptr;
	VitalityComponent* vitality = nullptr;
	Unit* hero = nullptr;
	RecordingWeaponHost* weapon = nullptr;
	RecordingOverlays overlays;
	StoredSettings settings;
	std::shared_ptr<Kuv::SignalBus::SignalBus> bus = std::make_shared<Kuv::SignalBus::SignalBus>();
	std::vector<Unit*> units;
	PlayerController* controller = nullptr;
};

TEST_F(PlayerControllerTest, KeysSteerTheHeroThroughItsMovementInput)
{
	Key(Key::W, true);
	Key(Key::D, true);
	app.Step(0.02);
	const UnitMovementInput& moving = movement->input;
	EXPECT_NEAR(moving.moveDirection.Magnitude(), 1.0f, 1e-5f) << "a diagonal is shortened";
	EXPECT_FLOAT_EQ(moving.gaz, 1.0f);
	// Two full keys give (1, 1), which shortened to length 1 is about 0.707 on each axis.
	EXPECT_GT(moving.moveDirection.x, 0.7f);
	EXPECT_GT(moving.moveDirection.z, 0.7f);
	EXPECT_FALSE(moving.isLookingAround);
	EXPECT_NEAR(moving.lookDirection.x, moving.moveDirection.x, 1e-5f) << "the hero turns to its path";

	// W and D are still down, so this shows that an aim input takes the look direction away from
	// the path.
	Key(Key::LeftArrow, true);
	app.Step(0.02);
	EXPECT_TRUE(movement->input.isLookingAround);
	EXPECT_LT(movement->input.lookDirection.x, -0.9f) << "the arrows aim";
	EXPECT_NEAR(controller->Focus()->Direction().x, movement->input.lookDirection.x, 1e-5f)
		<< "the focus follows the aim";

	Key(Key::W, false);
	Key(Key::D, false);
	app.Step(0.02);
	EXPECT_FLOAT_EQ(movement->input.gaz, 0.0f);
}

TEST_F(PlayerControllerTest, TheTouchStickAndFireButtonOfTheHudDriveTheSameActions)
{
	SceneObject& stickObject = SceneObject::Create("MoveStick");
	// The on-screen stick feeds the gamepad's left stick, so touch goes through the same bindings
	// as a real pad.
	stickObject.AddComponent<platform::input::OnScreenStick>().SetControlPath("<Gamepad>/leftStick");
	auto& joystick = stickObject.AddComponent<platform::input::DynamicJoystick>();
	auto& fireButton = SceneObject::Create("FireButton").AddComponent<platform::input::OnScreenButton>();
	fireButton.SetControlPath("<Gamepad>/rightShoulder");

	joystick.OnPointerDown({400.0f, 300.0f});
	// 5 units of drag give a deflection of 0.05, so 100 units are full range. The later drag of
	// 150 is clamped to 1.
	joystick.OnDrag({405.0f, 300.0f});
	app.Step(0.02);
	EXPECT_FLOAT_EQ(movement->input.gaz, 0.2f) << "a small deflection walks at the lowest throttle";
	EXPECT_NEAR(movement->input.moveDirection.x, 0.05f, 1e-4f);
	joystick.OnDrag({400.0f, 450.0f});
	app.Step(0.02);
	EXPECT_FLOAT_EQ(movement->input.gaz, 1.0f) << "dragged past the handle range";
	EXPECT_NEAR(movement->input.moveDirection.z, 1.0f, 1e-4f);
	joystick.OnPointerUp();
	app.Step(0.02);
	EXPECT_FLOAT_EQ(movement->input.gaz, 0.0f);

	weapon->trigger.clear();
	fireButton.Press();
	app.Step(0.02);
	fireButton.Release();
	app.Step(0.02);
	ASSERT_FALSE(weapon->trigger.empty());
	// The button is already up; the trigger stays on because this host raises no shot event that
	// would end the tap.
	EXPECT_TRUE(weapon->trigger.back()) << "a quick touch of the fire button is a fire tap";
}

TEST_F(PlayerControllerTest, ATapFiresAndButtonsReachReloadSquatAidKitAndMap)
{
	weapon->trigger.clear();
	Tap(Key::Space);
	ASSERT_FALSE(weapon->trigger.empty());
	EXPECT_TRUE(weapon->trigger.back()) << "a tap keeps the trigger on until the shot";

	input.QueueEvent(GamepadButtonEvent{0, GamepadButton::West, true});
	app.Step(0.02);
	input.QueueEvent(GamepadButtonEvent{0, GamepadButton::West, false});
	app.Step(0.02);
	// The button was down for a whole step, yet one press makes exactly one reload.
	EXPECT_EQ(weapon->reloads, 1);

	bool squatHeard = false;
	movement->OnSquattingChanged.AddCallable([&squatHeard](bool value) { squatHeard = value; });
	// The key toggles: the first tap squats and the second stands up again, with nothing held in
	// between.
	Tap(Key::C);
	EXPECT_TRUE(movement->Squatting());
	EXPECT_TRUE(squatHeard);
	Tap(Key::C);
	EXPECT_FALSE(movement->Squatting());

	Tap(Key::H);
	EXPECT_EQ(overlays.aidKits, 1);

	Tap(Key::M);
	EXPECT_TRUE(overlays.mapOnTop) << "the map opens";
	Tap(Key::M);
	EXPECT_FALSE(overlays.mapOnTop) << "and closes again";
	// Two calls for two taps: holding the key through a step doesn't toggle again.
	EXPECT_EQ(overlays.toggles, 2);
}

TEST_F(PlayerControllerTest, SettingsAreReadAtSetupAndFollowTheirSignals)
{
	EXPECT_FLOAT_EQ(controller->Step().turnToMoveDirUsualDelay, 0.7f);
	EXPECT_FLOAT_EQ(controller->Step().turnToMoveDirAfterSnapDelay, 2.0f);
	// This setting isn't in the store, so the value is the default.
	EXPECT_FALSE(controller->Step().useDebugAimAssist);
	bus->FireSignal(SettingChangedSignal<float>(SettingType::TurnToMoveDirDelay, 0.3f));
	// Carries a float like the delay signals do, so the same kind of listener hears it and must
	// tell settings apart by their type.
	bus->FireSignal(SettingChangedSignal<float>(SettingType::SpreadDebugCof, 9.0f));
	bus->FireSignal(SettingChangedSignal<bool>(SettingType::AimAssistDebug, true));
	EXPECT_FLOAT_EQ(controller->Step().turnToMoveDirUsualDelay, 0.3f);
	EXPECT_FLOAT_EQ(controller->Step().turnToMoveDirAfterSnapDelay, 2.0f) << "other settings are ignored";
	EXPECT_TRUE(controller->Step().useDebugAimAssist);

	// Handles report whether an object still lives, where a plain pointer would dangle after the
	// controller is destroyed.
	const platform::core::Handle<FocusController> focus(controller->Focus());
	const platform::core::Handle<SpreadSector> sector(controller->Sector());
	platform::core::EngineObject::DestroyNow(*controller);
	// The bus outlives the controller, so a subscription left behind would call into a destroyed
	// object here.
	bus->FireSignal(SettingChangedSignal<float>(SettingType::TurnToMoveDirDelay, 0.5f)); // nobody listens
	// The companions are checked after a further frame, not right after the controller's own
	// destruction.
	app.Step(0.02);
	EXPECT_FALSE(focus.IsAlive()) << "the companions go with the controller";
	EXPECT_FALSE(sector.IsAlive());
	EXPECT_TRUE(hero->Object().ActiveSelf());
}

TEST_F(PlayerControllerTest, TheAimLineReachesAsFarAsTheGunAimsAndGoesWithTheGunAndTheHero)
{
	AimLine* aim = controller->Aim();
	ASSERT_NE(aim, nullptr);
	EXPECT_TRUE(aim->GetTransform().IsChildOf(heroObject.GetTransform()));
	EXPECT_EQ(aim->carrier, &heroObject.GetTransform()) << "the hero's own colliders do not stop it";
	EXPECT_FLOAT_EQ(aim->distance, 0.0f) << "no gun yet";
	weapon->EquipPistol();
	// 12 and not 40: the line follows the host's aim distance, not the projectile's flight
	// distance. It is set by the change event, with no frame in between.
	EXPECT_FLOAT_EQ(aim->distance, 12.0f) << "the host's aim distance";
	weapon->Unequip();
	EXPECT_FLOAT_EQ(aim->distance, 0.0f);
	// The hero gets a gun again, so that the line has a length when death switches it off.
	weapon->EquipPistol();
	vitality->ApplyValidatedDamage({vitality, nullptr, 0, 0, DamageSourceType::None, 100, 0});
	EXPECT_FALSE(aim->Object().ActiveSelf()) << "off with the dead hero";
	const platform::core::Handle<AimLine> line(aim);
	platform::core::EngineObject::DestroyNow(*controller);
	app.Step(0.02);
	EXPECT_FALSE(line.IsAlive()) << "it goes with the controller";
}

TEST_F(PlayerControllerTest, AfterDeathTheActionsStopAndTheSectorAndFocusAreOff)
{
	ASSERT_NE(controller->Sector(), nullptr);
	vitality->ApplyValidatedDamage({vitality, nullptr, 0, 0, DamageSourceType::None, 100, 0});
	// No frame has run since the damage, so the controller reacts to the death itself and not in
	// its next update.
	EXPECT_FALSE(controller->Controls().Move.Enabled());
	EXPECT_FALSE(controller->Focus()->Enabled());
	EXPECT_FALSE(controller->Sector()->Object().ActiveSelf());
	Key(Key::W, true);
	// The tap also runs the two frames in which the W press would move the hero.
	Tap(Key::M);
	EXPECT_FLOAT_EQ(movement->input.gaz, 0.0f) << "a dead hero does not move";
	EXPECT_EQ(overlays.toggles, 0);
}

} // namespace
} // namespace Zarnok
