/*
 * Checks what the animation layers write into the animators of heroes and creatures: the side a
 * dying unit falls to, locomotion, reload, hit reaction and melee swing. A test drives a unit
 * through its movement input, its weapon controllers or a raised death event, then compares
 * animator parameters, states and layer weights, on both peers where the action has to travel.
 * Frames are pumped first where the animator needs time to follow. The rule for the fall is also
 * tested alone, with a table of walls in place of physics.
 */
#include "match/combat/Weapon.h"
#include "match/combat/weapons/FallDirection.h"
#include "match/combat/weapons/MeleeWeapon.h"
#include "match/combat/weapons/MovementMonsterAnimationLayer.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ControllerDocument.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace
{

using platform::math::Vector3;
using Zarnok::BodySide;
namespace FallDirection = Zarnok::FallDirection;

TEST(FallDirectionTest, AFreeSideIsKeptElseTheFirstFreeNeighbourElseTheFarthestWall)
{
	struct Case
	{
		const char* Name;
		BodySide Fall;
		bool Clockwise;
		std::map<BodySide, float> Walls;
		BodySide Expected;
	};
	// A side missing from Walls is free. With Front and Right walled and a clockwise turn, Left is
	// free as well, yet Back is expected because the turn reaches it first. Walled at 1.0, 1.5,
	// 1.9 and 1.2, the largest distance wins, which is Back; when all four are 0 the wanted side,
	// Left, is kept.
	const Case cases[] = {
		{"free", BodySide::Front, true, {{BodySide::Back, 1.0f}}, BodySide::Front},
		{"no side known, free", BodySide::NONE, false, {}, BodySide::NONE},
		{"front walled, clockwise", BodySide::Front, true, {{BodySide::Front, 1.0f}}, BodySide::Right},
		{"front walled, the other way", BodySide::Front, false, {{BodySide::Front, 1.0f}}, BodySide::Left},
		{"right walled too", BodySide::Front, true, {{BodySide::Front, 1.0f}, {BodySide::Right, 0.5f}}, BodySide::Back},
		{"walled all round",
	     BodySide::Front,
	     true,
	     {{BodySide::Front, 1.0f}, {BodySide::Right, 1.5f}, {BodySide::Back, 1.9f}, {BodySide::Left, 1.2f}},
	     BodySide::Back},
		{"walled all round, touching",
	     BodySide::Left,
	     false,
	     {{BodySide::Front, 0.0f}, {BodySide::Right, 0.0f}, {BodySide::Back, 0.0f}, {BodySide::Left, 0.0f}},
	     BodySide::Left},
		{"no side known, walled in front",
	     BodySide::NONE,
	     true,
	     {{BodySide::NONE, 1.0f}, {BodySide::Front, 1.0f}},
	     BodySide::Right},
	};
	for (const Case& test : cases)
	{
		// An empty optional means a free side, while a distance of 0 is still a wall, so the two
		// must not be mixed up.
		const auto probe = [&](BodySide side) -> std::optional<float>
		{
			const auto found = test.Walls.find(side);
			return found == test.Walls.end() ? std::nullopt : std::optional<float>(found->second);
		};
		EXPECT_EQ(FallDirection::Corrected(test.Fall, test.Clockwise, probe), test.Expected) << test.Name;
	}
	EXPECT_EQ(FallDirection::Opposite(BodySide::Back), BodySide::Front);
	EXPECT_EQ(FallDirection::Opposite(BodySide::Left), BodySide::Right);
	EXPECT_EQ(FallDirection::Opposite(BodySide::NONE), BodySide::NONE);
	// NONE points straight ahead, X 0 and Z 1, so a fall with no known side goes forward.
	const FallDirection::Direction none = FallDirection::LocalDirection(BodySide::NONE);
	EXPECT_EQ(none.X, 0.0f);
	EXPECT_EQ(none.Z, 1.0f);
	EXPECT_EQ(FallDirection::LocalDirection(BodySide::Left).X, -1.0f);
	EXPECT_EQ(FallDirection::LocalDirection(BodySide::Back).Z, -1.0f);
}

/// The shipped heroes' animators on the two-peer room.
class AnimationLayersTest : public WeaponsTest::ArmedHeroesRoom
{
protected:
	platform::anim::Animator& AnimatorOf(size_t peer, int32_t viewId)
	{
		return *UnitOn(peer, viewId).Visuals->GetComponent<platform::anim::Animator>();
	}

	/// B's validated death on A's peer, killed by source (nullptr: no known source).
	void KillBOnPeer0(Zarnok::NetworkEntity* source)
	{
		// Raising the event directly skips casting and validating a hit, so the death values can
		// be checked as soon as this returns, with no frames run.
		room.PeerAt(0).Activate();
		Zarnok::Unit& b = UnitOn(0, heroB);
		Zarnok::DamageInfoValidated death{b.Vitality(), source, 0, 0, Zarnok::DamageSourceType::RangeWeapon, 100, 0};
		b.Vitality()->OnDied_Validated.Raise(death);
	}

	/// A wall on A's peer whose near face is distance metres from B's centre along direction.
	void WallBesideB(Vector3 direction, float distance)
	{
		room.PeerAt(0).Activate();
		platform::core::SceneObject& wall = platform::core::SceneObject::Create("Wall");
		const Vector3 b = UnitOn(0, heroB).GetTransform().Position();
		// The box is 1 m deep, so its centre lies half a metre beyond the wanted distance: 1.2
		// gives a centre at 1.7 and a near face at 1.2. This holds for directions along the X or Z
		// axis. Raised by 1 m, the 2 m high box starts at B's own height.
		wall.GetTransform().SetPosition(b + direction * (distance + 0.5f) + Vector3{0.0f, 1.0f, 0.0f});
		wall.AddComponent<platform::physics::BoxCollider>().SetSize({1.0f, 2.0f, 1.0f});
	}

	// x and z are in B's local space: (0, 1) is forward and (-1, 0) is left. The loop starts at
	// layer 1 because layer 0 plays the death and the layers above must not cover it.
	void ExpectFall(float x, float z)
	{
		const platform::anim::Animator& animator = AnimatorOf(0, heroB);
		EXPECT_TRUE(animator.GetBool("Dead"));
		EXPECT_FLOAT_EQ(animator.GetFloat("DieX"), x);
		EXPECT_FLOAT_EQ(animator.GetFloat("DieZ"), z);
		EXPECT_EQ(animator.GetFloat("Variation"), 0.0f) << "one variation per side on the shipped models";
		for (int layer = 1; layer < animator.LayerCount(); ++layer)
		{
			EXPECT_EQ(animator.GetLayerWeight(layer), 0.0f) << "layer " << layer;
		}
	}
};

TEST_F(AnimationLayersTest, AUnitKilledFromBehindFallsForward)
{
	// Both face +Z and B stands ahead, so the killer is at B's back.
	PlaceBInFrontOfA(4.0f);
	KillBOnPeer0(&UnitOn(0, heroA));
	ExpectFall(0.0f, 1.0f);
	room.PeerAt(0).Activate();
	// The parameters are there at once, but the state changes only as frames are run.
	Settle();
	EXPECT_EQ(AnimatorOf(0, heroB).GetCurrentStateInfo(0)->Name, "Dead");
}

TEST_F(AnimationLayersTest, AUnitKilledFaceToFaceFallsBackward)
{
	PlaceBInFrontOfA(4.0f, 180.0f);
	KillBOnPeer0(&UnitOn(0, heroA));
	ExpectFall(0.0f, -1.0f);
}

TEST_F(AnimationLayersTest, AKillWithoutAKnownSourceFallsForward)
{
	// B faces A as in the test above, where it fell backward; the unknown source alone changes the
	// result to forward.
	PlaceBInFrontOfA(4.0f, 180.0f);
	KillBOnPeer0(nullptr);
	ExpectFall(0.0f, 1.0f);
}

TEST_F(AnimationLayersTest, AWallInFrontTurnsTheFallToAFreeSide)
{
	PlaceBInFrontOfA(4.0f);
	WallBesideB({0.0f, 0.0f, 1.0f}, 1.0f);
	KillBOnPeer0(&UnitOn(0, heroA));
	const platform::anim::Animator& animator = AnimatorOf(0, heroB);
	// Forward is blocked at 1 m. Both sides are free and the test leaves open which one the turn
	// picks, so only the size of DieX is compared.
	EXPECT_EQ(animator.GetFloat("DieZ"), 0.0f);
	EXPECT_EQ(std::abs(animator.GetFloat("DieX")), 1.0f) << "to the left or the right";
}

TEST_F(AnimationLayersTest, WalledInOnEverySideTheUnitFallsTowardTheFarthestWall)
{
	PlaceBInFrontOfA(6.0f);
	WallBesideB({0.0f, 0.0f, 1.0f}, 1.0f);
	WallBesideB({1.0f, 0.0f, 0.0f}, 1.2f);
	WallBesideB({-1.0f, 0.0f, 0.0f}, 1.7f);
	// Behind B, between it and A.
	WallBesideB({0.0f, 0.0f, -1.0f}, 1.4f);
	// The wanted fall is forward, at 1.0 m. With 1.2 on the right, 1.4 behind and 1.7 on the left,
	// no side is free and the left is farthest.
	KillBOnPeer0(&UnitOn(0, heroA));
	// B faces +Z: its left is -X.
	ExpectFall(-1.0f, 0.0f);
}

TEST_F(AnimationLayersTest, LocomotionFollowsTheSpeedAndTheDirectionOfTravel)
{
	room.PeerAt(0).Activate();
	Zarnok::UnitMovementController& movement = *UnitOn(0, heroA).MovementController();
	const platform::anim::Animator& animator = AnimatorOf(0, heroA);
	EXPECT_EQ(animator.GetFloat("NormSpeed"), 0.0f);
	EXPECT_TRUE(animator.ApplyRootMotion()) << "standing still";

	movement.input.moveDirection = {0.0f, 0.0f, 1.0f};
	movement.input.lookDirection = {0.0f, 0.0f, 1.0f};
	movement.input.gaz = 1.0f;
	ASSERT_TRUE(room.Pump([&] { return animator.GetFloat("NormSpeed") > 0.99f; }));
	room.PeerAt(0).Activate();
	const float ahead = animator.GetFloat("NormSpeed");
	EXPECT_NEAR(ahead, movement.currentSpeed / movement.RunMaxSpeedRaw(), 1e-4f);
	// Moving where it looks, the hero puts all of its speed into MoveZ and none into MoveX.
	EXPECT_NEAR(animator.GetFloat("MoveZ"), ahead, 1e-3f);
	EXPECT_NEAR(animator.GetFloat("MoveX"), 0.0f, 1e-3f);
	EXPECT_TRUE(animator.GetBool("Run"));
	EXPECT_NEAR(animator.GetFloat("SpeedCof"), 1.0f, 1e-3f) << "unbuffed: the clips play at their own speed";
	EXPECT_FALSE(animator.ApplyRootMotion());
	EXPECT_TRUE(room.Pump([&] { return animator.GetCurrentStateInfo(0)->Name == "Run"; })) << "the run plays";

	// Strafing right while facing ahead.
	movement.input.moveDirection = {1.0f, 0.0f, 0.0f};
	// The look direction still points along +Z, so the speed passes from MoveZ to MoveX. MoveZ
	// must already be near 0 when this wait ends, with MoveX only known to be above 0.5.
	ASSERT_TRUE(room.Pump([&] { return animator.GetFloat("MoveX") > 0.5f; }));
	room.PeerAt(0).Activate();
	EXPECT_NEAR(animator.GetFloat("MoveZ"), 0.0f, 1e-3f);
	EXPECT_NEAR(animator.GetFloat("MoveX"), animator.GetFloat("NormSpeed"), 1e-3f);

	movement.input.moveDirection = {};
	movement.input.gaz = 0.0f;
	ASSERT_TRUE(room.Pump([&] { return animator.GetFloat("NormSpeed") == 0.0f; }));
	room.PeerAt(0).Activate();
	EXPECT_EQ(animator.GetFloat("MoveZ"), 0.0f);
	EXPECT_EQ(animator.GetFloat("MoveX"), 0.0f);
	EXPECT_FALSE(animator.GetBool("Run"));
	EXPECT_TRUE(animator.ApplyRootMotion());
}

TEST_F(AnimationLayersTest, TheReloadAnimationIsSpedToLastTheWeaponsReloadOnEveryPeer)
{
	Settle();
	room.PeerAt(0).Activate();
	Host(0, heroA).TrySingleShot();
	// B has fired no shot and carries the same pistol, so its magazine on peer 1 is the full count
	// to compare with: once A's is lower there, the shot has arrived.
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).WeaponMagazine() < Host(1, heroB).WeaponMagazine(); }));
	room.PeerAt(0).Activate();
	Host(0, heroA).TryReload();
	const float reloadingTime = Host(0, heroA).CurrentWeapon()->ReloadingTime();
	ASSERT_GT(reloadingTime, 0.0f);
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		const platform::anim::Animator& animator = AnimatorOf(peer, heroA);
		// The wait asks for the flag and for a speed other than 1. That relies on a reload that
		// does not last exactly 1 s; one of 2 s gives 0.5.
		ASSERT_TRUE(
			room.Pump([&] { return animator.GetBool("Reloading") && animator.GetFloat("ReloadingSpeedCof") != 1.0f; }));
		// The shipped reload clip lasts 1 s.
		EXPECT_NEAR(animator.GetFloat("ReloadingSpeedCof"), 1.0f / reloadingTime, 1e-5f);
	}
	// The weapon finishes its reload first, then the animator gets further frames to follow. The
	// result of the second pump is dropped because the next line checks the flag itself.
	ASSERT_TRUE(room.Pump([&] { return !Host(1, heroA).Reloading(); }));
	room.Pump([&] { return !AnimatorOf(1, heroA).GetBool("Reloading"); });
	EXPECT_FALSE(AnimatorOf(1, heroA).GetBool("Reloading"));
}

TEST_F(AnimationLayersTest, AHitPlaysTheHitReactionOnEveryPeer)
{
	PlaceBInFrontOfA(4.0f);
	room.PeerAt(0).Activate();
	Host(0, heroA).TrySingleShot();
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		const platform::anim::Animator& animator = AnimatorOf(peer, heroB);
		const int hits = animator.GetLayerIndex("Hits");
		ASSERT_GE(hits, 0);
		ASSERT_TRUE(room.Pump([&] { return animator.GetCurrentStateInfo(hits)->Name == "Hit"; }));
		EXPECT_FLOAT_EQ(animator.GetLayerWeight(hits), 0.7f);
		const float variation = animator.GetFloat("Variation");
		// The value is 0, 1 or 2. Casting to int and back changes a fraction such as 1.5, so the
		// last comparison lets only whole numbers through.
		EXPECT_GE(variation, 0.0f);
		EXPECT_LT(variation, 3.0f);
		EXPECT_EQ(variation, static_cast<float>(static_cast<int>(variation))) << "a whole number";
	}
	EXPECT_EQ(AnimatorOf(0, heroA).GetLayerWeight(AnimatorOf(0, heroA).GetLayerIndex("Hits")), 0.0f)
		<< "the shooter took no hit";
}

TEST_F(AnimationLayersTest, AMeleeSwingPlaysOnEveryPeerWithTheGunPutAwayUntilItEnds)
{
	PlaceBInFrontOfA(1.0f);
	room.PeerAt(0).Activate();
	Melee(0, heroA).Attack();
	const auto handsState = [&](size_t peer) { return AnimatorOf(peer, heroA).GetCurrentStateInfo(1)->Name; };
	const auto gun = [&](size_t peer) -> const platform::core::SceneObject&
	{ return UnitOn(peer, heroA).Visuals->GetTransform().Find("Pose/RightPalm")->GetChild(0).Object(); };
	// Both peers must be in the swing at the same moment, since the gun and the variation are read
	// from both right after.
	ASSERT_TRUE(room.Pump([&] { return handsState(0) == "Melee" && handsState(1) == "Melee"; }));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		const float variation = AnimatorOf(peer, heroA).GetFloat("Variation");
		EXPECT_TRUE(variation == 0.0f || variation == 1.0f) << "one of the two swings";
		EXPECT_FALSE(gun(peer).ActiveSelf()) << "the gun is put away for the swing";
	}
	ASSERT_TRUE(room.Pump([&] { return handsState(0) == "Ready" && handsState(1) == "Ready"; }));
	// One more frame is run after the hands return to Ready, so the gun may come back a frame
	// later than the state.
	room.RunFrame(0.02f);
	EXPECT_TRUE(gun(0).ActiveSelf()) << "and comes back after it";
	EXPECT_TRUE(gun(1).ActiveSelf());
}

/// The clip time of the hands' "Melee" state of animator (the target of a running transition first); none while
/// the state does not play.
std::optional<float> SwingClipTime(const platform::anim::Animator& animator)
{
	// While the hands blend into the swing, Melee is only the next state and the current one is
	// still what they come from. Either entry can be empty, so each is tested before use.
	for (const auto& state : {animator.GetNextStateInfo(1), animator.GetCurrentStateInfo(1)})
	{
		if (state && state->Name == "Melee")
		{
			// NormalizedTime is a fraction of the clip, so half of a 0.8 s clip gives 0.4 s.
			return state->NormalizedTime * state->Length;
		}
	}
	return std::nullopt;
}

/// controller with the "HitEvent" of its swing clip moved to seconds.
std::shared_ptr<const platform::anim::AnimatorController>
WithHitEventAt(const platform::anim::AnimatorController& controller, float seconds)
{
	// A copied controller still shares its clips with the source, so each clip is copied too
	// before its event is moved. Otherwise another animator using the same clip would get the
	// moved event as well.
	auto moved = std::make_shared<platform::anim::AnimatorController>(controller);
	int events = 0;
	for (platform::anim::AnimatorLayer& layer : moved->Layers)
	{
		for (platform::anim::AnimatorState& state : layer.States)
		{
			if (state.Clip == nullptr)
			{
				continue;
			}
			auto clip = std::make_shared<platform::anim::AnimationClip>(*state.Clip);
			for (platform::anim::AnimationEvent& event : clip->Events)
			{
				if (event.FunctionName == "HitEvent")
				{
					event.Time = seconds;
					++events;
				}
			}
			state.Clip = std::move(clip);
		}
	}
	// Without a moved event, the caller would compare the strike with a frame that nothing marks.
	EXPECT_EQ(events, 1) << "the shipped swing clip calls HitEvent once";
	return moved;
}

TEST_F(AnimationLayersTest, ASwingStrikesAtItsClipsHitFrameAndAModelWithoutASwingClipOnTheTimer)
{
	PlaceBInFrontOfA(1.0f);
	room.PeerAt(0).Activate();
	platform::anim::Animator& swinger = AnimatorOf(0, heroA);
	// Later than the timer's hit moment: a strike at this frame of the clip came from the clip.
	const float hitFrame = 0.4f;
	// The gap of more than 0.1 s is far wider than the 0.021 s tolerance below, so a strike from
	// the timer cannot pass for one from the clip.
	ASSERT_GT(hitFrame, Zarnok::UnitMeleeController::HitMomentDelay + 0.1f);
	swinger.SetController(WithHitEventAt(*swinger.Controller(), hitFrame));
	std::optional<float> struckAt;
	int strikes = 0;
	const auto handler = room.PeerAt(0).Vitality->OnEntityDamaged_Local.AddCallable(
		[&](const Zarnok::DamageInfoLocal&)
		{
			++strikes;
			struckAt = SwingClipTime(swinger);
		});
	Melee(0, heroA).Attack();
	ASSERT_TRUE(room.Pump([&] { return strikes > 0; }));
	// Leaves time for a second, timed strike to show itself before the count.
	Settle();
	EXPECT_EQ(strikes, 1) << "one strike per swing: no timed hit besides the clip's";
	ASSERT_TRUE(struckAt.has_value()) << "struck while the swing played";
	// An event can fire up to one 0.02 s frame after its time in the clip; the extra 0.001 covers
	// rounding.
	EXPECT_NEAR(*struckAt, hitFrame, 0.021f) << "at the swing clip's HitEvent";
	EXPECT_LT(HealthOf(1, heroB), WeaponsTest::Health) << "the owner's strike reaches every peer";

	// A creature's controller has no swing clip: the hit comes on the timer.
	swinger.SetController(platform::anim::LoadAnimatorController("Animations/UnitCreature"));
	ASSERT_TRUE(room.Pump([&] { return !Melee(0, heroA).CurrentWeapon()->IsOnCooldown(); }));
	const int32_t before = HealthOf(0, heroB);
	Melee(0, heroA).Attack();
	ASSERT_TRUE(room.Pump([&] { return HealthOf(0, heroB) < before && HealthOf(1, heroB) < before; }));
	EXPECT_EQ(strikes, 2);
	EXPECT_FALSE(SwingClipTime(swinger).has_value()) << "no swing played";
	// The handler refers to locals of this test, and the room outlives them.
	room.PeerAt(0).Vitality->OnEntityDamaged_Local.Remove(handler);
}

/// A creature's model put on hero A on its own peer, as the unit builder attaches it.
platform::anim::Animator& CreatureModelOn(Zarnok::Unit& unit, const char* model)
{
	const auto source =
		platform::core::Resources::Load<platform::core::ObjectTemplate>(std::string("Visuals/Units/") + model);
	EXPECT_NE(source, nullptr);
	platform::core::SceneObject& visuals = platform::core::Instantiate(*source, &unit.GetTransform(), false);
	visuals.GetComponent<Zarnok::UnitVisuals>()->Attach(unit);
	// Tests read the returned animator because one unit can carry several models: the locomotion
	// test below puts two on hero A.
	return *visuals.GetComponent<platform::anim::Animator>();
}

TEST_F(AnimationLayersTest, TheZombieModelFallsByTheSimpleDeathWhoeverKilledIt)
{
	PlaceBInFrontOfA(4.0f, 180.0f);
	room.PeerAt(0).Activate();
	platform::anim::Animator& zombie = CreatureModelOn(UnitOn(0, heroB), "zombie");
	// 0.5 is a value no fall direction has: face to face would give -1, so finding 0.5 unchanged
	// shows that DieZ was left alone.
	zombie.SetFloat("DieZ", 0.5f);
	KillBOnPeer0(&UnitOn(0, heroA));
	EXPECT_TRUE(zombie.GetBool("Dead"));
	EXPECT_EQ(zombie.GetFloat("DieZ"), 0.5f) << "face to face, and still no direction is set";
	EXPECT_EQ(zombie.GetFloat("Variation"), 0.0f) << "one death clip";
	for (int layer = 1; layer < zombie.LayerCount(); ++layer)
	{
		EXPECT_EQ(zombie.GetLayerWeight(layer), 0.0f) << "layer " << layer;
	}
}

TEST_F(AnimationLayersTest, ACreaturesLocomotionEasesTowardItsSpeedInsteadOfJumping)
{
	room.PeerAt(0).Activate();
	Zarnok::Unit& unit = UnitOn(0, heroA);
	const platform::anim::Animator& mutant = CreatureModelOn(unit, "mutant");
	const platform::anim::Animator& zombie = CreatureModelOn(unit, "zombie");
	Zarnok::UnitMovementController& movement = *unit.MovementController();
	const float speedCof = movement.RunMaxSpeed() / Zarnok::MovementMonsterAnimationLayer::DefaultSpeed;
	movement.input.moveDirection = {0.0f, 0.0f, 1.0f};
	movement.input.gaz = 1.0f;
	ASSERT_TRUE(room.Pump([&] { return movement.CurrentSpeedNormalized() > 0.99f; }));
	// The mutant's value trails the movement speed, so it needs its own wait after the unit is at
	// full speed.
	ASSERT_TRUE(room.Pump([&] { return mutant.GetFloat("NormSpeed") > 0.98f; }));
	// The mutant's clip speed scales with its eased speed, while the zombie's stays at the full
	// factor.
	EXPECT_NEAR(mutant.GetFloat("SpeedCof"), mutant.GetFloat("NormSpeed") * speedCof, 1e-4f);
	EXPECT_EQ(zombie.GetFloat("Chasing"), 1.0f);
	EXPECT_NEAR(zombie.GetFloat("SpeedCof"), speedCof, 1e-4f) << "the zombie's clips keep the creature's pace";

	// Stopping: the speed is gone at once, "NormSpeed" follows a sixth of the way each frame of 0.02 s.
	movement.input.moveDirection = {};
	movement.input.gaz = 0.0f;
	ASSERT_TRUE(room.Pump([&] { return movement.CurrentSpeedNormalized() == 0.0f; }));
	float previous = mutant.GetFloat("NormSpeed");
	ASSERT_GT(previous, 0.3f) << "not dropped with the speed";
	for (int frame = 0; frame < 4; ++frame)
	{
		room.RunFrame(0.02f);
		// A frame takes off 0.02 * 8 = 16 % of the value: 0.9 becomes 0.756, then 0.635. The
		// expected value is built from the animator's last reading, so errors do not add up over
		// the four frames.
		EXPECT_NEAR(mutant.GetFloat("NormSpeed"), previous * (1.0f - 0.02f * 8.0f), 1e-4f) << "frame " << frame;
		EXPECT_NEAR(zombie.GetFloat("NormSpeed"), mutant.GetFloat("NormSpeed"), 1e-4f);
		previous = mutant.GetFloat("NormSpeed");
	}
}

} // namespace
