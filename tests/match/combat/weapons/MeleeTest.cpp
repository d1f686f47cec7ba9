/*
 * Checks a knife swing from its fan of rays to the damage, the effects on both peers and the cases
 * in which nothing may happen. Attack() on A's own peer starts a swing; the hit is noted in casts
 * on peer 0, and the loss of health then reaches both peers, so the tests pump the room until the
 * peers agree. Damage is measured as the full Health minus what is left, which needs a B that is
 * unhurt at the start of the test.
 */
#include "match/ai/effects/AttachedParticleEffect.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/MeleeWeapon.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/room/RoomClient.h"
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using platform::math::Vector3;
using WeaponsTest::Health;
using Zarnok::MeleeWeapon;

TEST(MeleeWeapon, TheFanHasAnOddRayCountWithItsOutermostRaysInsideTheAngle)
{
	// Outermost is the yaw in degrees of the last pair of rays, 0 when there is just the middle
	// one.
	struct Case
	{
		float Angle;
		int Rays;
		float Outermost;
	};
	// Rays lie Angle / Rays apart, with (Rays - 1) / 2 of them on each side of the middle. For 90
	// degrees, 90 / 19 is about 4.737, and nine such steps give 42.63, inside the half angle of
	// 45. For 12 degrees, 12 / 3 gives one step of 4.
	for (const Case& fan : {Case{90.0f, 19, 42.6316f}, Case{100.0f, 21, 47.619f}, Case{4.0f, 1, 0.0f},
	                        Case{5.0f, 1, 0.0f}, Case{12.0f, 3, 4.0f}})
	{
		SCOPED_TRACE(fan.Angle);
		ASSERT_EQ(MeleeWeapon::RayCount(fan.Angle), fan.Rays);
		std::vector<float> yaws;
		for (int ray = 0; ray < fan.Rays; ++ray)
		{
			yaws.push_back(MeleeWeapon::RayYaw(fan.Angle, ray));
		}
		EXPECT_FLOAT_EQ(yaws[0], 0.0f);
		// The order is 0, +step, -step, +2 steps, -2 steps and so on, so an odd count ends on the
		// negative side and the ray before the last is its mirror.
		EXPECT_NEAR(yaws.back(), -fan.Outermost, 1e-3f);
		// A single ray has no neighbours, and Rays - 2 would be a negative index. The next odd
		// count is 3, so yaws[2] exists here.
		if (fan.Rays > 1)
		{
			EXPECT_NEAR(yaws[fan.Rays - 2], fan.Outermost, 1e-3f);
			EXPECT_NEAR(yaws[1] - yaws[0], fan.Angle / static_cast<float>(fan.Rays), 1e-4f) << "even spacing";
			EXPECT_NEAR(yaws[2], -yaws[1], 1e-6f) << "alternating sides";
		}
	}
}

/// Hero A swings its knife (20 to 30, critical x2, 1.5 m, 90 degrees, 0.8 s cooldown) at hero B 1 m in front of
/// it.
class MeleeTest : public WeaponsTest::ArmedHeroesRoom
{
protected:
	void SetUp() override
	{
		ArmedHeroesRoom::SetUp();
		// A failed ASSERT returns only from the function it is in, so the base set-up can fail and
		// still come back here; the peers must not be used then.
		if (HasFatalFailure())
		{
			return;
		}
		for (size_t peer = 0; peer < 2; ++peer)
		{
			room.PeerAt(peer).Vitality->OnEntityDamaged_Local.AddCallable(
				[this, peer](const Zarnok::DamageInfoLocal& info)
				{
					// Recording peer 0 alone keeps the size of casts equal to the number of hits
					// cast on A's own peer.
					if (peer == 0)
					{
						casts.push_back(info);
					}
				});
		}
	}

	/// A's swing on its own peer, until B's health changed on both peers.
	void SwingAndWait()
	{
		room.PeerAt(0).Activate();
		// Read before the swing, so the wait looks for a further loss and also works on a B that
		// is already hurt.
		const int32_t before = HealthOf(0, heroB);
		Melee(0, heroA).Attack();
		ASSERT_TRUE(room.Pump([&] { return HealthOf(0, heroB) < before && HealthOf(1, heroB) < before; }));
	}

	std::vector<Zarnok::DamageInfoLocal> casts;
};

TEST_F(MeleeTest, ASwingFromBehindHitsOnceForTheCriticalMultiple)
{
	// B faces +Z, away from A: A stands on B's back.
	PlaceBInFrontOfA(1.0f);
	SwingAndWait();
	// The wait ends with the first loss of health; settling gives a wrong second cast time to
	// appear before the count is checked.
	Settle();
	ASSERT_EQ(casts.size(), 1u) << "19 rays, one unit, one cast";
	EXPECT_TRUE(casts[0].IsCritical);
	EXPECT_EQ(casts[0].SourceType, Zarnok::DamageSourceType::MeleeWeapon);
	// A critical hit doubles the roll of 20 to 30, giving 40 to 60: a roll of 23 becomes 46. An
	// odd result would mean that something other than a whole roll was doubled.
	const int32_t damage = Health - HealthOf(0, heroB);
	EXPECT_GE(damage, 40);
	EXPECT_LE(damage, 60);
	EXPECT_EQ(damage % 2, 0) << "twice a whole roll";
	EXPECT_EQ(HealthOf(1, heroB), HealthOf(0, heroB));
	EXPECT_EQ(HealthOf(0, heroA), Health) << "never its own unit";
}

TEST_F(MeleeTest, ASwingFromTheFrontHitsForTheRoll)
{
	// Turned by 180 degrees, B faces A, so the same swing is no longer one from behind.
	PlaceBInFrontOfA(1.0f, 180.0f);
	SwingAndWait();
	Settle();
	ASSERT_EQ(casts.size(), 1u);
	EXPECT_FALSE(casts[0].IsCritical);
	// Plain rolls end at 30 and doubled ones begin at 40, so the two ranges cannot be confused.
	const int32_t damage = Health - HealthOf(0, heroB);
	EXPECT_GE(damage, 20);
	EXPECT_LE(damage, 30);
}

/// The active instance of a pooled effect on the current peer; nullptr when none plays.
const Zarnok::VisualEffect* Playing(const char* name)
{
	const platform::core::Transform& host = Zarnok::VisualEffect::EffectsHostTransform();
	for (int child = 0; child < host.ChildCount(); ++child)
	{
		const platform::core::SceneObject& effect = host.GetChild(child).Object();
		// A finished effect can stay under the host, inactive, until it is played again, so the
		// name alone does not show that it is playing.
		if (effect.Name() == name && effect.ActiveSelf())
		{
			return effect.GetComponent<Zarnok::VisualEffect>();
		}
	}
	return nullptr;
}

TEST_F(MeleeTest, EveryPeerShowsTheSlashOnTheBladeAndBloodOnTheStruckUnit)
{
	// One system serves both peers, so the impact sounds of the two add up in a single record.
	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(), 1};
	audio.AddGroup(
		{std::string(Zarnok::VitalityComponent::UnitImpactSound), {"Sounds/ui_click"}, "Master", 1.0f, false});
	PlaceBInFrontOfA(1.0f);
	room.PeerAt(0).Activate();
	const int32_t before = HealthOf(0, heroB);
	Melee(0, heroA).Attack();
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		// The slash rides on A's knife, scaled by its 1.5 m range.
		const Zarnok::AttachedParticleEffect* slash = nullptr;
		const platform::core::Transform& blade = Melee(peer, heroA).CurrentWeapon()->GetTransform();
		ASSERT_TRUE(room.Pump(
			[&]
			{
				// The slash found is kept between calls of the condition, and the search stops at
				// the first child that has the component.
				for (int child = 0; child < blade.ChildCount() && slash == nullptr; ++child)
				{
					slash = blade.GetChild(child).Object().GetComponent<Zarnok::AttachedParticleEffect>();
				}
				return slash != nullptr;
			}));
		EXPECT_TRUE(slash->Object().ActiveSelf());
		EXPECT_NEAR(slash->GetTransform().LocalScale().x, 1.5f * Zarnok::MeleeWeapon::SlashScalePerRange, 1e-5f);
		EXPECT_EQ(slash->GetTransform().LocalPosition(), (Vector3{}));
	}
	// Blood belongs to the validated hit, so the loss of health is awaited on both peers before
	// the effect is looked up.
	ASSERT_TRUE(room.Pump([&] { return HealthOf(0, heroB) < before && HealthOf(1, heroB) < before; }));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		room.PeerAt(peer).Activate();
		const Zarnok::VisualEffect* blood = Playing("Impact_Blood");
		ASSERT_NE(blood, nullptr) << "the validated melee hit shows blood";
		// On B's hit box toward A (behind it, -Z), a metre up.
		const Vector3 b = UnitOn(peer, heroB).GetTransform().Position();
		const auto* hitBox = dynamic_cast<const platform::physics::CapsuleCollider*>(UnitOn(peer, heroB).HitBox());
		ASSERT_NE(hitBox, nullptr);
		EXPECT_FLOAT_EQ(hitBox->Radius(), 0.4f) << "the shipped model's hit box";
		const Vector3 expected = b + Vector3{0.0f, 0.0f, -hitBox->Radius()} + Vector3{0.0f, 1.0f, 0.0f};
		EXPECT_LT((blood->GetTransform().Position() - expected).Magnitude(), 0.05f);
		// The effect's up axis points out of B's back toward A, which stands on the -Z side.
		EXPECT_LT((blood->GetTransform().Up() - Vector3{0.0f, 0.0f, -1.0f}).Magnitude(), 0.05f);
	}
	const auto impacts = std::ranges::count_if(
		audio.Cues(), [](const platform::audio::AudioCue& cue)
		{ return cue.kind == "play" && cue.group == Zarnok::VitalityComponent::UnitImpactSound && cue.position; });
	EXPECT_EQ(impacts, 2) << "each peer plays the impact where it shows the blood";
}

TEST_F(MeleeTest, TheCooldownTheRangeAndForgedSwingsAreRespected)
{
	// Out of reach: the swing goes out but hits nothing.
	PlaceBInFrontOfA(2.5f);
	room.PeerAt(0).Activate();
	Melee(0, heroA).Attack();
	Settle();
	EXPECT_TRUE(casts.empty());
	// A miss costs the cooldown as well, and the next step builds on that.
	EXPECT_TRUE(Melee(0, heroA).CurrentWeapon()->IsOnCooldown());

	// Within reach but on cooldown: nothing is sent.
	PlaceBInFrontOfA(1.0f);
	room.PeerAt(0).Activate();
	// The cooldown of 0.8 s may have run out by now, in which case a swing would rightly hit; the
	// refusal is checked only while the cooldown holds.
	if (Melee(0, heroA).CurrentWeapon()->IsOnCooldown())
	{
		Melee(0, heroA).Attack();
		Settle();
		EXPECT_EQ(HealthOf(0, heroB), Health);
	}
	(void)room.Pump([&] { return !Melee(0, heroA).CurrentWeapon()->IsOnCooldown(); });

	// B's peer forges A's swing: A's peer runs nothing.
	int swingsOnA = 0;
	Melee(0, heroA).OnMeleeAttackStart.AddCallable([&] { ++swingsOnA; });
	room.PeerAt(1).Activate();
	// The call is sent directly for B's copy of A's hero, without passing through its melee
	// controller. Others leaves out the sender, so it is aimed at A's peer.
	ASSERT_TRUE(room.PeerAt(1).Client.Rpc(UnitOn(1, heroA).NetworkView(), "AttackRPC",
	                                      platform::room::TargetGroup::Others, 0, {}));
	Settle();
	EXPECT_EQ(swingsOnA, 0);
	EXPECT_EQ(HealthOf(0, heroB), Health);

	// B's peer cannot swing A's knife either; A's own swing lands.
	Melee(1, heroA).Attack();
	Settle();
	EXPECT_EQ(swingsOnA, 0);
	SwingAndWait();
	// The same counter now moves, which shows that the zeros above did not come from a listener
	// that is never called.
	EXPECT_EQ(swingsOnA, 1);
}

TEST_F(MeleeTest, ASwingAbortsTheRunningReloadOnEveryPeer)
{
	PlaceBInFrontOfA(1.0f);
	room.PeerAt(0).Activate();
	Host(0, heroA).TrySingleShot();
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).WeaponMagazine() == 11; }));
	(void)room.Pump([&] { return Host(0, heroA).CurrentWeapon()->CanReload(); });
	room.PeerAt(0).Activate();
	Host(0, heroA).TryReload();
	// The reload must first be seen on peer 1; otherwise the wait below could be met there before
	// the reload had even arrived.
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).Reloading(); }));
	room.PeerAt(0).Activate();
	Melee(0, heroA).Attack();
	ASSERT_TRUE(room.Pump([&] { return !Host(0, heroA).Reloading() && !Host(1, heroA).Reloading(); }, 0.02f, 20));
	// A finished reload clears the flag too, so the magazine decides: it stays at the 11 rounds
	// left by the shot, where a finished one would have raised it.
	EXPECT_EQ(Host(0, heroA).WeaponMagazine(), 11) << "aborted, not finished";
	EXPECT_EQ(Host(1, heroA).WeaponMagazine(), 11);
}

} // namespace
