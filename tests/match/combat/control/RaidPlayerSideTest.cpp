/*
 * Tests the whole player side of a raid over two connected peers, from key press to the effect
 * seen on the other peer. Setup builds both sides before the heroes start, since arming and
 * control are attached as heroes appear. Tests queue input for peer 0, pump the room, and compare
 * its hero with peer 1's copy. Network effects arrive late, so they are awaited with a condition,
 * while a fixed number of frames is used to show that nothing more happens.
 */
#include "match/combat/control/RaidPlayerSide.h"

#include "match/combat/ISettingsManager.h"
#include "match/combat/ShootingConfig.h"
#include "match/combat/Weapon.h"
#include "match/combat/control/AudioListenerController.h"
#include "match/combat/control/CameraManager.h"
#include "match/combat/control/FocusController.h"
#include "match/combat/control/PlayerController.h"
#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/MeleeWeapon.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/WeaponsManager.h"
#include "match/net/NetworkManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"
#include "tests/match/combat/weapons/TestEquipment.h"
#include "tests/match/world/WorldTestRoom.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zarnok
{
namespace
{

using platform::input::GamepadButton;
using platform::input::GamepadButtonEvent;
using platform::input::Key;
using platform::input::KeyEvent;

/// Every setting reads its type's zero.
class UnstoredSettings final : public ISettingsManager
{
public:
	bool HasSetting(SettingType) const override { return false; }
	bool SaveSettings() override { return true; }

protected:
	// Leaves the caller's value untouched.
	void ReadSetting(SettingType, Value&) const override {}
	void WriteSetting(SettingType, const Value&) override {}
};

/// Two peers whose heroes carry the shipped pistol, knife and aid kit. Peer 0 sets up the raid's player side and
/// drives hero A from the keyboard and gamepad; peer 1 only arms the units, as a peer whose player is idle.
class RaidPlayerSideTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		WeaponsTest::ShareHeroEquipment(room);
		// Exactly one kit is put into the profile, through the same module that the player side
		// later receives as its items.
		ASSERT_TRUE(session.Module<ModulesTest::M::ItemsRoutingModule>()
		                .AddItem(ModulesTest::M::ItemData{AidKitSupply::AidKitDefId, 1})
		                .Success);

		WorldTest::Peer& other = room.PeerAt(1);
		// Each peer is made the active one before its scene objects are created.
		other.Activate();
		WeaponsManager::Dependencies armoury;
		armoury.Weapons = {&other.Client, &room.Definitions(),   &equipment.Stats(), other.Vitality, other.Storage,
		                   nullptr,       &equipment.Equipment()};
		armoury.Players = other.Players;
		armoury.Units = other.Units;
		armoury.Channel = &other.Manager.Channel();
		platform::core::SceneObject::Create("Weapons").AddComponent<WeaponsManager>().Initialize(armoury);

		WorldTest::Peer& owner = room.PeerAt(0);
		owner.Activate();
		input = std::make_unique<platform::input::InputSystem>();
		platform::core::SceneObject& cameraObject = platform::core::SceneObject::Create("Camera");
		cameraObject.AddComponent<platform::render::Camera>();
		RaidPlayerSide::Dependencies dependencies;
		dependencies.Weapons = {&owner.Client, &room.Definitions(),   &equipment.Stats(), owner.Vitality, owner.Storage,
		                        nullptr,       &equipment.Equipment()};
		dependencies.Players = owner.Players;
		dependencies.Units = owner.Units;
		dependencies.Channel = &owner.Manager.Channel();
		dependencies.Items = &session.Module<ModulesTest::M::ItemsRoutingModule>();
		dependencies.Settings = &settings;
		dependencies.Camera = &cameraObject.AddComponent<platform::render::FollowCamera>();
		dependencies.Listener = &platform::core::SceneObject::Create("Listener");
		// Must exist before the heroes start, so that it is there when the local hero appears.
		side = std::make_unique<RaidPlayerSide>(dependencies);

		ASSERT_TRUE(room.StartWithHeroes(WeaponsTest::Health, 0, 0));
		hero = owner.Controlled;
		// The view id is common to both peers, so it finds the same hero in peer 1's world.
		copy = room.PeerAt(1).Units->TryGetUnit(hero->ViewId());
		ASSERT_NE(copy, nullptr);
	}

	void TearDown() override
	{
		// Peer 0 has to be active again while its objects are taken down. The player side goes
		// before the input system that drives it.
		room.PeerAt(0).Activate();
		side.reset();
		input.reset();
	}

	// The result isn't checked, so this may only be called for units that have been armed.
	UnitWeaponController& HostOf(Unit& unit) { return *unit.GetComponent<UnitWeaponController>(); }
	void Press(Key key, bool down) { input->QueueEvent(KeyEvent{key, down}); }
	// The condition is never true, so the room runs the full count of frames at 0.02 s each.
	void Frames(int count)
	{
		(void)room.Pump([] { return false; }, 0.02f, count);
	}

	/// Holds the aim up and the fire key until peer 1 saw shots of A's pistol, then lets go of both.
	void FireUntilTheOtherPeerSeesShots(int& shotsSeen)
	{
		// The subscription remains after this method returns: the caller's counter keeps rising
		// with later shots and must live as long as they can come.
		HostOf(*copy).ShotEvent().AddCallable([&](Weapon&) { ++shotsSeen; });
		Press(Key::UpArrow, true);
		Press(Key::Space, true);
		// A failed assertion here leaves only this helper; the calling test goes on.
		ASSERT_TRUE(room.Pump([&] { return shotsSeen >= 2; }));
		Press(Key::Space, false);
		Press(Key::UpArrow, false);
		// Waits for the trigger to be off on the copy too, so no late shot disturbs what the
		// caller compares next.
		ASSERT_TRUE(room.Pump([&] { return !HostOf(*copy).FireIsOn(); }));
	}

	WorldTest::WorldTestRoom room;
	WeaponsTest::TestEquipment equipment{room.Definitions()};
	ModulesTest::Session session;
	UnstoredSettings settings;
	std::unique_ptr<platform::input::InputSystem> input;
	std::unique_ptr<RaidPlayerSide> side;
	Unit* hero = nullptr;
	Unit* copy = nullptr;
};

TEST_F(RaidPlayerSideTest, TheLocalHeroIsControlledArmedFollowedAndHeard)
{
	PlayerController* control = hero->GetComponent<PlayerController>();
	ASSERT_NE(control, nullptr);
	EXPECT_EQ(copy->GetComponent<PlayerController>(), nullptr);
	ASSERT_NE(HostOf(*hero).CurrentWeapon(), nullptr) << "armed before its control started";
	// No weapon change follows the start, so the control must have taken the distance from the gun
	// the hero already carried.
	EXPECT_FLOAT_EQ(control->Focus()->Distance, HostOf(*hero).AimDistance());

	ASSERT_NE(side->Camera(), nullptr);
	EXPECT_TRUE(side->Camera()->heroCamera->Object().ActiveSelf()) << "the camera follows the observed hero";
	ASSERT_NE(side->Listener(), nullptr);
	EXPECT_EQ(side->Listener()->Target(), &hero->GetTransform());
}

TEST_F(RaidPlayerSideTest, ANewWeaponResetsTheAimToItsOwnDistance)
{
	PlayerController& control = *hero->GetComponent<PlayerController>();
	const float pistolAim = HostOf(*hero).AimDistance();
	// The weapon is changed outside the pump, so the owner's peer has to be made active by hand.
	room.PeerAt(0).Activate();
	HostOf(*hero).SetWeaponLocally({"Weapon_Shotgun_Loot_1", 1, 1.0f, {}, {}, 0, 6}, -1);
	const float shotgunAim = HostOf(*hero).AimDistance();
	// If both guns aimed equally far, the next check would pass even with no update.
	ASSERT_NE(shotgunAim, pistolAim);
	// Checked with no frame in between: the focus follows the weapon change at once.
	EXPECT_FLOAT_EQ(control.Focus()->Distance, shotgunAim);
}

TEST_F(RaidPlayerSideTest, HoldingFireWhileAimingShootsOnBothPeers)
{
	const int32_t full = HostOf(*hero).WeaponMagazine();
	int shotsSeen = 0;
	FireUntilTheOtherPeerSeesShots(shotsSeen);
	EXPECT_LT(HostOf(*hero).WeaponMagazine(), full);
	EXPECT_EQ(HostOf(*copy).WeaponMagazine(), HostOf(*hero).WeaponMagazine());

	// Fire alone, with no aim, never fires by holding.
	const int before = shotsSeen;
	Press(Key::Space, true);
	// 40 frames are 0.8 s, four times the 0.2 s after which a hold with aim would fire. The 10
	// after the release leave time for a late shot to reach peer 1.
	Frames(40);
	Press(Key::Space, false);
	Frames(10);
	EXPECT_EQ(shotsSeen, before);
}

TEST_F(RaidPlayerSideTest, TheReloadButtonStartsAReloadOnBothPeers)
{
	int shotsSeen = 0;
	// Shots come first so that the magazine has room for a reload.
	FireUntilTheOtherPeerSeesShots(shotsSeen);
	// Rules out a reload already under way, which would satisfy the wait below without the button.
	ASSERT_FALSE(HostOf(*hero).Reloading());
	input->QueueEvent(GamepadButtonEvent{0, GamepadButton::West, true});
	Frames(1);
	input->QueueEvent(GamepadButtonEvent{0, GamepadButton::West, false});
	ASSERT_TRUE(room.Pump([&] { return HostOf(*hero).Reloading() && HostOf(*copy).Reloading(); }));
}

TEST_F(RaidPlayerSideTest, TappingMeleeSwingsTheKnifeOnBothPeers)
{
	auto& copyMelee = *copy->GetComponent<UnitMeleeController>();
	ASSERT_NE(copyMelee.CurrentWeapon(), nullptr);
	// A tap during the knife's cooldown could be lost, so the swing waits until the knife is
	// ready.
	ASSERT_TRUE(room.Pump([&] { return !hero->GetComponent<UnitMeleeController>()->CurrentWeapon()->IsOnCooldown(); }));
	int swingsSeen = 0;
	copyMelee.OnMeleeAttackStart.AddCallable([&] { ++swingsSeen; });
	Press(Key::E, true);
	Frames(2);
	Press(Key::E, false);
	ASSERT_TRUE(room.Pump([&] { return swingsSeen == 1; }));
	// A second swing would show up in these extra frames; the wait above ends at the first one.
	Frames(10);
	EXPECT_EQ(swingsSeen, 1) << "one tap, one swing";
}

TEST_F(RaidPlayerSideTest, TheAidKitKeyHealsTheWoundedHeroFromTheProfilesKits)
{
	AidKitSupply& kit = *hero->GetComponent<AidKitSupply>();
	Press(Key::H, true);
	Frames(1);
	Press(Key::H, false);
	Frames(5);
	// The profile holds a single kit, so the heal further down also depends on this press not
	// having spent it.
	EXPECT_FALSE(kit.EffectInProgress()) << "a hero at full health keeps its kit";

	const int32_t full = hero->Vitality()->CurrentHealth();
	room.PeerAt(0).Vitality->TryCastDamage({hero->Vitality(), nullptr, 60, false, 0, DamageSourceType::None});
	ASSERT_TRUE(room.Pump([&] { return copy->Vitality()->CurrentHealth() < full; }));
	// Taken from the copy, because the final check reads the copy as well: both values come from
	// the same peer.
	const int32_t wounded = copy->Vitality()->CurrentHealth();
	Press(Key::H, true);
	Frames(1);
	Press(Key::H, false);
	// At most 20 frames, 0.4 s, may pass before the kit starts to work.
	ASSERT_TRUE(room.Pump([&] { return kit.EffectInProgress(); }, 0.02f, 20));
	ASSERT_TRUE(room.Pump([&] { return copy->Vitality()->CurrentHealth() > wounded; }))
		<< "the heal reaches the other peer";
}

TEST_F(RaidPlayerSideTest, EndingThePlayerSideRemovesWhatItAdded)
{
	// Handles are taken while the parts still live, since the player side can't be asked for them
	// once it is gone.
	const platform::core::Handle<WeaponsManager> weapons = side->Weapons();
	const platform::core::Handle<CameraManager> camera = side->Camera();
	const platform::core::Handle<AudioListenerController> listener = side->Listener();
	ASSERT_NE(weapons.Get(), nullptr);
	side.reset();
	// The parts are checked one frame later, which leaves time for their removal to take effect.
	// The reset in TearDown then finds nothing to do.
	Frames(1);
	EXPECT_EQ(weapons.Get(), nullptr);
	EXPECT_EQ(camera.Get(), nullptr);
	EXPECT_EQ(listener.Get(), nullptr);
	EXPECT_NE(hero->GetComponent<PlayerController>(), nullptr) << "the hero's own control goes with the hero";
}

} // namespace
} // namespace Zarnok
