/*
 * Checks that a hero's model follows the unit it is attached to: the weapon in its hands, the
 * muzzle flash, the healing pose, the radii and the colours. A test changes state through the
 * weapon host or by raising an event, then reads the model, either at once or after pumping the
 * room until the expected state appears. Statics such as the effects host answer for the current
 * peer, so a peer is activated before they are asked. A weapon's model dies with the weapon
 * change, so a Handle is kept where a test looks at it afterwards.
 */
#include "match/combat/weapons/UnitVisuals.h"

#include "match/ai/effects/AttachedParticleEffect.h"
#include "match/ai/effects/VisualEffect.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/ShootingAnimationLayer.h"
#include "match/combat/weapons/UnitAnimationController.h"
#include "match/combat/weapons/UnitRigController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/combat/weapons/WeaponView.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RigConstraints.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shared_logic/modules/records/MatchResultRecords.h"
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using platform::math::Vector3;
using Zarnok::UnitVisuals;
using Zarnok::WeaponView;

/// The shipped heroes on the two-peer room: their models follow their weapon hosts.
class UnitVisualsTest : public WeaponsTest::ArmedHeroesRoom
{
protected:
	UnitVisuals& VisualsOf(size_t peer, int32_t viewId)
	{
		Zarnok::Unit& unit = UnitOn(peer, viewId);
		// ASSERT_NE returns without a value and so cannot be used in a function that returns a
		// reference.
		EXPECT_NE(unit.Visuals, nullptr);
		return *unit.Visuals->GetComponent<UnitVisuals>();
	}

	static bool Holds(const Zarnok::UnitMeshController& mesh, const WeaponView& view)
	{
		// Compares by pointer: every renderer of the view must itself be listed in the mesh
		// controller. A view without renderers counts as held.
		return std::ranges::all_of(view.Renderers(), [&](const platform::render::Renderer* renderer)
		                           { return std::ranges::find(mesh.Renderers(), renderer) != mesh.Renderers().end(); });
	}

	/// Equips the shipped weapon id on every peer for hero.
	void EquipEverywhere(int32_t hero, const char* id)
	{
		TavrikLib::SharedLogic::Modules::StorageItemData item;
		item.id = id;
		item.type = 1;
		item.currentAmmo = 10;
		for (size_t peer = 0; peer < room.PeerCount(); ++peer)
		{
			// The weapon is set on one peer at a time and does not travel through the room, so the
			// change is complete on return. The last peer stays the current one.
			room.PeerAt(peer).Activate();
			Host(peer, hero).SetWeaponLocally(item, -1);
		}
	}
};

TEST_F(UnitVisualsTest, EveryHeroHoldsItsPistolInTheRightPalmWithTheLeftHandOnItsGrip)
{
	Settle();
	for (size_t peer = 0; peer < 2; ++peer)
	{
		for (const int32_t hero : {heroA, heroB})
		{
			SCOPED_TRACE(testing::Message() << "peer " << peer << " hero " << hero);
			UnitVisuals& visuals = VisualsOf(peer, hero);
			const WeaponView* view = visuals.CurrentWeaponView();
			ASSERT_NE(view, nullptr);
			// Searching backwards from position 0 can only match at the very start, so this is a
			// prefix test and the instance's name may carry a suffix.
			EXPECT_EQ(view->Object().Name().rfind("pistol_glock", 0), 0u);
			const Zarnok::UnitRigController& rig = *visuals.Rig();
			EXPECT_EQ(view->GetTransform().Parent(), &rig.RightPalmPoint());
			// The model is placed by its right-hand holding point and not by its origin, so that
			// point has to meet the palm.
			const Vector3 grip = view->rightHandHoldingPoint.Get()->Position();
			EXPECT_LT((grip - rig.RightPalmPoint().Position()).Magnitude(), 1e-4f) << "the grip sits on the palm";
			// The left arm's IK reaches for the model's left grip.
			const platform::anim::TwoBoneIKConstraint& leftArm = *rig.LeftHandConstraint();
			ASSERT_EQ(leftArm.target.Get(), view->leftHandHoldingPoint.Get());
			// The weapon is fixed to the palm almost exactly, while the left hand is brought there
			// by the IK, so it is allowed 2 cm.
			EXPECT_LT((leftArm.tip.Get()->Position() - leftArm.target.Get()->Position()).Magnitude(), 0.02f);
			EXPECT_TRUE(Holds(*visuals.GetComponent<Zarnok::UnitMeshController>(), *view));
		}
	}
}

TEST_F(UnitVisualsTest, AWeaponChangeReplacesTheModelAndTheHoldTypeAndAnUnequipClearsIt)
{
	UnitVisuals& visuals = VisualsOf(1, heroA);
	const Zarnok::UnitMeshController& mesh = *visuals.GetComponent<Zarnok::UnitMeshController>();
	platform::anim::Animator& animator = *visuals.GetComponent<platform::anim::Animator>();
	const platform::anim::AnimatorController* pistolController = animator.Controller();
	// The list holds the body and the held weapon together. The body's share stays the same
	// through every change below, so later sizes are compared with it plus the new weapon's
	// renderers.
	const size_t bodyRenderers = mesh.Renderers().size() - visuals.CurrentWeaponView()->Renderers().size();
	// A Handle reads as null once its object is destroyed, where a plain pointer would be left
	// dangling.
	platform::core::Handle<WeaponView> pistol = visuals.CurrentWeaponView();

	EquipEverywhere(heroA, "Weapon_Rifle_AK-47_Loot_1");
	const WeaponView* rifle = visuals.CurrentWeaponView();
	ASSERT_NE(rifle, nullptr);
	EXPECT_EQ(rifle->Object().Name().rfind("rifle_ak-47", 0), 0u);
	EXPECT_EQ(pistol.Get(), nullptr) << "the pistol model is destroyed at once";
	EXPECT_EQ(mesh.Renderers().size(), bodyRenderers + rifle->Renderers().size()) << "only the rifle is listed";
	EXPECT_TRUE(Holds(mesh, *rifle));
	EXPECT_NE(animator.Controller(), pistolController) << "the rifle's hold type plays its own controller";
	const platform::anim::AnimatorController* rifleController = animator.Controller();

	// Controllers are compared by address: sniper and rifle share one, so changing between them
	// must leave the pointer alone.
	EquipEverywhere(heroA, "Weapon_Sniper_Loot_1");
	EXPECT_EQ(animator.Controller(), rifleController) << "the same hold type keeps its controller";
	EquipEverywhere(heroA, "Weapon_Pistol_Glock_Loot_1");
	EXPECT_NE(animator.Controller(), rifleController);

	// Unequipped: nothing is held and only the body is faded by the mesh controller.
	Zarnok::UnitWeaponController& host = Host(1, heroA);
	room.PeerAt(1).Activate();
	// Raised by hand with no new weapon, this shows the listeners an unequip while the host itself
	// still has its weapon.
	host.OnWeaponChanged.Raise(host.CurrentWeapon(), nullptr);
	EXPECT_EQ(visuals.CurrentWeaponView(), nullptr);
	EXPECT_EQ(mesh.Renderers().size(), bodyRenderers);
}

TEST_F(UnitVisualsTest, EveryShotPlaysTheModelsOwnMuzzleFlashOnEveryPeer)
{
	// The first shot waits for the weapon's first-shot delay.
	Settle();
	room.PeerAt(0).Activate();
	Host(0, heroA).TrySingleShot();
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		// The view has no flash until the shot reaches that peer, so peer 1 may see it some frames
		// after peer 0.
		ASSERT_TRUE(room.Pump([&] { return VisualsOf(peer, heroA).CurrentWeaponView()->MuzzleFlash() != nullptr; }));
		const WeaponView& view = *VisualsOf(peer, heroA).CurrentWeaponView();
		const Zarnok::AttachedParticleEffect& flash = *view.MuzzleFlash();
		EXPECT_TRUE(flash.Object().ActiveSelf());
		EXPECT_EQ(flash.GetTransform().Parent(), &view.MuzzlePoint()) << "the flash rides on the muzzle";
		EXPECT_EQ(VisualsOf(peer, heroB).CurrentWeaponView()->MuzzleFlash(), nullptr) << "B did not shoot";
	}
	// The shot's trace starts at the held model's muzzle.
	room.PeerAt(1).Activate();
	// The trace is looked up under the effects host of peer 1, the current peer, and so compared
	// with the muzzle of A's model on that same peer.
	const platform::core::Transform* trace = Zarnok::VisualEffect::EffectsHostTransform().Find("BulletTrace");
	ASSERT_NE(trace, nullptr);
	const auto& line = *trace->Object().GetComponent<platform::render::LineRenderer>();
	EXPECT_LT((line.Positions()[0] - VisualsOf(1, heroA).CurrentWeaponView()->MuzzlePoint().Position()).Magnitude(),
	          1e-4f);
	// Holds on to this instance itself, so it can be followed after it has left the muzzle and
	// compared with the flash of the next shot.
	const platform::core::Handle<Zarnok::AttachedParticleEffect> first =
		VisualsOf(1, heroA).CurrentWeaponView()->MuzzleFlash();
	ASSERT_TRUE(room.Pump([&] { return !first.Get()->Object().ActiveSelf(); }));
	room.PeerAt(1).Activate();
	// A finished flash goes back to the effects host, from where it can be played again.
	EXPECT_EQ(first.Get()->GetTransform().Parent(), &Zarnok::VisualEffect::EffectsHostTransform());

	// The next shot plays the same instance again.
	room.PeerAt(0).Activate();
	// The condition fires as well as checks: a shot tried too early has no effect, so it is
	// repeated until the flash on peer 1 is active again. Peer 0 is activated inside because every
	// try shoots from there.
	ASSERT_TRUE(room.Pump(
		[&]
		{
			room.PeerAt(0).Activate();
			Host(0, heroA).TrySingleShot();
			return first.Get()->Object().ActiveSelf();
		}));
	EXPECT_EQ(VisualsOf(1, heroA).CurrentWeaponView()->MuzzleFlash(), first.Get());
}

TEST_F(UnitVisualsTest, AHiddenWeaponStopsItsFlashAndShowsNoneForLaterShots)
{
	Settle();
	room.PeerAt(0).Activate();
	Host(0, heroA).TrySingleShot();
	ASSERT_TRUE(room.Pump([&] { return VisualsOf(0, heroA).CurrentWeaponView()->MuzzleFlash() != nullptr; }));
	WeaponView& view = *VisualsOf(0, heroA).CurrentWeaponView();
	const Zarnok::AttachedParticleEffect& flash = *view.MuzzleFlash();
	room.PeerAt(0).Activate();
	// The weapon is hidden while its flash may still be playing, so the flash has to be stopped
	// and moved off the muzzle in the same call.
	view.SetEnabled(false);
	EXPECT_FALSE(view.Object().ActiveSelf());
	EXPECT_FALSE(flash.Object().ActiveSelf());
	room.PeerAt(0).Activate();
	EXPECT_EQ(flash.GetTransform().Parent(), &Zarnok::VisualEffect::EffectsHostTransform());
	Settle();
	room.PeerAt(0).Activate();
	Host(0, heroA).TrySingleShot();
	// There is no event to wait for, as the proof is that nothing appears; settling gives a wrong
	// flash the time to show.
	Settle();
	EXPECT_FALSE(flash.Object().ActiveSelf()) << "a hidden weapon shows no flash";
}

TEST_F(UnitVisualsTest, AnAidKitUsePutsTheWeaponAwayAndEasesTheLeftHandOffThenBringsBothBack)
{
	room.PeerAt(0).Activate();
	UnitVisuals& visuals = VisualsOf(0, heroA);
	const platform::anim::Animator& animator = *visuals.GetComponent<platform::anim::Animator>();
	const platform::anim::TwoBoneIKConstraint& leftArm = *visuals.Rig()->LeftHandConstraint();
	const WeaponView& view = *visuals.CurrentWeaponView();
	Zarnok::AidKitSupply& supply = *UnitOn(0, heroA).GetComponent<Zarnok::AidKitSupply>();
	EXPECT_FLOAT_EQ(leftArm.weight, 1.0f);

	// Raising the supply's events directly drives the visuals without a real use of an aid kit.
	supply.OnEffectStart.Raise();
	EXPECT_TRUE(animator.GetBool("Healing"));
	EXPECT_FALSE(view.Object().ActiveSelf()) << "the gun is put away at once";
	// The flag is set at once, but the hand starts to ease off only in the Heal state of layer 1,
	// so that state is awaited before the weight is measured.
	ASSERT_TRUE(room.Pump([&] { return animator.GetCurrentStateInfo(1)->Name == "Heal"; }));
	// In the healing state the weight covers a fifth of the way to 0 each frame of 0.02 s (damping 10).
	float previous = leftArm.weight;
	// Each frame is compared with the one before, as the weight may already have dropped when the
	// wait ends. The share is 10 * 0.02 = 0.2, so starting from 1 it would run 0.8, 0.64, 0.512,
	// 0.41, 0.33.
	for (int frame = 0; frame < 5; ++frame)
	{
		room.RunFrame(0.02f);
		EXPECT_NEAR(leftArm.weight, previous * 0.8f, 1e-4f) << "frame " << frame;
		previous = leftArm.weight;
	}
	EXPECT_FALSE(view.Object().ActiveSelf());

	// Every update keeps healing shown while neither the trigger nor a reload takes the hands.
	room.PeerAt(0).Activate();
	supply.OnEffectUpdate.Raise();
	EXPECT_TRUE(animator.GetBool("Healing"));
	supply.OnEffectFinish.Raise();
	EXPECT_FALSE(animator.GetBool("Healing"));
	ASSERT_TRUE(room.Pump([&] { return view.Object().ActiveSelf(); })) << "the ready state brings the gun back";
	// Easing covers a share of the remaining way each frame and so only comes close to 1, hence
	// the limit of 0.99.
	ASSERT_TRUE(room.Pump([&] { return leftArm.weight > 0.99f; })) << "and the left hand onto it";
}

TEST_F(UnitVisualsTest, TheModelsRadiiSizeTheHitboxAndTheNavigationAgent)
{
	room.PeerAt(0).Activate();
	Zarnok::Unit& hero = UnitOn(0, heroA);
	// Both components belong to the unit and not to its model, so the pointers stay good while the
	// model is taken off and put back below.
	const auto* capsule = dynamic_cast<const platform::physics::CapsuleCollider*>(hero.HitBox());
	const auto* agent = hero.GetComponent<platform::nav::NavMeshAgent>();
	ASSERT_NE(capsule, nullptr);
	ASSERT_NE(agent, nullptr);
	// The unit's own template says 0.4 for both; the shipped model sets its hit box to 0.4 and keeps the visuals'
	// default navigation radius.
	EXPECT_FLOAT_EQ(capsule->Radius(), 0.4f);
	// Differs from the template's 0.4, which shows that the value came from the model. The hit box
	// has 0.4 in both places and proves this only with the changed radii below.
	EXPECT_FLOAT_EQ(agent->Radius(), 0.5f);

	// A model that sets its own radii gives them to the unit it is put on.
	Zarnok::UnitVisuals& visuals = *hero.Visuals->GetComponent<Zarnok::UnitVisuals>();
	// The radii are handed over when the model is attached, so it is taken off, changed and
	// attached again.
	visuals.Detach(hero);
	visuals.hitboxRadius = 0.35f;
	visuals.navmeshAgentRadius = 0.6f;
	visuals.Attach(hero);
	EXPECT_FLOAT_EQ(capsule->Radius(), 0.35f);
	EXPECT_FLOAT_EQ(agent->Radius(), 0.6f);
	EXPECT_FLOAT_EQ(visuals.NavmeshAgentRadius(), 0.6f);
}

TEST_F(UnitVisualsTest, EachPeerSeesItsOwnHeroInBlueAndTheOtherPlayersHeroInTealWithAWhiteBand)
{
	Settle();
	struct Case
	{
		size_t Peer;
		int32_t Hero;
		platform::math::Color Body;
		bool Band;
	};
	// The material stores channels from 0 to 1, so the bytes are divided by 255: 0x3A is 58, or
	// about 0.227. The tolerance of 0.01 is some two and a half byte steps.
	const platform::math::Color blue(0x3A / 255.0f, 0x7B / 255.0f, 0xD5 / 255.0f, 1.0f);
	const platform::math::Color teal(0x2B / 255.0f, 0xB3 / 255.0f, 0x9B / 255.0f, 1.0f);
	// Peer 0 owns hero A and peer 1 owns hero B, so each hero appears once as the own one and once
	// as the other player's, with the colours swapped between the peers.
	const Case cases[] = {
		{0, heroA, blue, false}, {0, heroB, teal, true}, {1, heroB, blue, false}, {1, heroA, teal, true}};
	for (const Case& test : cases)
	{
		room.PeerAt(test.Peer).Activate();
		const platform::core::Transform& model = UnitOn(test.Peer, test.Hero).Visuals->GetTransform();
		for (const char* part : {"Pose/Body", "Pose/RightArm", "Pose/LeftShoulder/UpperArm"})
		{
			const platform::core::Transform* found = model.Find(part);
			ASSERT_NE(found, nullptr) << part;
			const auto* renderer = found->Object().GetComponent<platform::render::Renderer>();
			const platform::math::Color color = renderer->SharedMaterial()->GetColor();
			EXPECT_NEAR(color.r, test.Body.r, 0.01f) << "peer " << test.Peer << " hero " << test.Hero << " " << part;
			EXPECT_NEAR(color.g, test.Body.g, 0.01f) << "peer " << test.Peer << " hero " << test.Hero << " " << part;
			EXPECT_NEAR(color.b, test.Body.b, 0.01f) << "peer " << test.Peer << " hero " << test.Hero << " " << part;
		}
		// The band is part of each model and is only switched on or off, so it is found in all
		// four cases and its active flag is what differs.
		EXPECT_EQ(model.Find("Pose/OtherHeroBand")->Object().ActiveSelf(), test.Band);
		EXPECT_FALSE(model.Find("Pose/BotAntenna")->Object().ActiveSelf()) << "no hero wears the bots' antenna";
	}
}

} // namespace
