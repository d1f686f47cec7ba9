/*
 * Fires the shipped bullet effect on a headless engine in steps of 0.1 s and checks its flight,
 * its end by distance, lifetime or collider, and the trace, hit effect and sound it leaves. A
 * bullet is taken from the effect pool, given its data by Setup and started by Play; its first
 * step is made with the shot, and later app steps move it on. Effects live under one host
 * transform, where the tests look them up by name. The last test goes one level up, to the shot
 * processor and weapon that produce the bullet data.
 */
#include "match/combat/weapons/BulletProjectile.h"

#include "match/ai/effects/BulletTraceEffect.h"
#include "match/ai/effects/VisualEffectPrewarmConfig.h"
#include "match/combat/AmmoReserve.h"
#include "match/combat/IWeaponOwner.h"
#include "match/combat/StatsManager.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/BulletShotProcessor.h"
#include "match/combat/weapons/WeaponComponentTypes.h"
#include "match/world/NetworkEntity.h"
#include "match/world/VitalityComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderDocumentTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::core::SceneObject;
using platform::math::Vector3;
using Zarnok::BulletProjectile;
using Zarnok::BulletProjectileData;
using Zarnok::VisualEffect;

std::filesystem::path DataRoot()
{
	// Falls back to the working directory when the variable is not set.
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

/// A firing range on a headless engine with the shipped bullet and trace; bullets fly along +Z from the origin.
class BulletProjectileTest : public testing::Test
{
protected:
	BulletProjectileTest()
	{
		platform::render::RegisterRenderComponentTypes();
		platform::physics::RegisterPhysicsComponentTypes();
		Zarnok::RegisterWeaponComponentTypes();
		platform::core::Resources::SetRoot(DataRoot());
		// Runs one frame, so that game time is 0.1 and a frame length is known when a test fires
		// its first bullet.
		app.Step(0.1);
	}

	BulletProjectile& Fire(float speed, float flyDistance, float lifeTime)
	{
		BulletProjectileData data;
		data.Position = {0.0f, 1.0f, 0.0f};
		data.Speed = speed;
		data.FlyDistance = flyDistance;
		data.LifeTime = lifeTime;
		data.BirthTime = platform::core::Time::GameTime();
		data.MuzzlePosition = data.Position;
		data.DamageAmount = 10;
		// This can be a bullet that an earlier shot has freed, so Setup has to replace its old
		// data before Play.
		BulletProjectile& bullet = VisualEffect::GetEffect<BulletProjectile>("bullet", false);
		bullet.Setup(data, nullptr);
		bullet.Play();
		return bullet;
	}

	/// A wall 4 m wide across the range whose near face is at z.
	void Wall(float z)
	{
		SceneObject& wall = SceneObject::Create("Wall");
		// The box is 1 m deep: for z = 7 its centre is at 7.5 and it fills 7 to 8.
		wall.GetTransform().SetPosition({0.0f, 1.0f, z + 0.5f});
		wall.AddComponent<platform::physics::BoxCollider>().SetSize({4.0f, 4.0f, 1.0f});
	}

	platform::core::HeadlessApp app;
};

TEST_F(BulletProjectileTest, FliesItsDistanceInSpeedStepsAndStopsThereWithoutAHit)
{
	// Speed 50, 12 m, steps of 0.1 s: 5 m in the frame of the shot, 5 more, then the last 2 and the end.
	BulletProjectile& bullet = Fire(50.0f, 12.0f, 10.0f);
	const Vector3 start{0.0f, 1.0f, 0.0f};
	EXPECT_NEAR((bullet.GetTransform().Position() - start).z, 5.0f, 1e-4f);
	EXPECT_TRUE(bullet.Object().ActiveSelf());
	app.Step(0.1);
	EXPECT_NEAR(bullet.GetTransform().Position().z, 10.0f, 1e-4f);
	EXPECT_TRUE(bullet.Initialized());
	app.Step(0.1);
	// A full step would reach 15, so the last one is cut to the 2 m left of the distance.
	EXPECT_NEAR(bullet.GetTransform().Position().z, 12.0f, 1e-4f);
	EXPECT_FALSE(bullet.Initialized());
	EXPECT_FALSE(bullet.Object().ActiveSelf());
	EXPECT_FALSE(bullet.Hit());
}

TEST_F(BulletProjectileTest, EndsAtItsLifetimeAfterThatFramesStep)
{
	// Fired between frames at game time 0.1; frames read their start time: 0.1, 0.2, 0.3, then 0.4 - 0.1 >= 0.25.
	BulletProjectile& bullet = Fire(10.0f, 100.0f, 0.25f);
	for (int frame = 0; frame < 3; ++frame)
	{
		app.Step(0.1);
		ASSERT_TRUE(bullet.Initialized()) << "frame " << frame;
	}
	app.Step(0.1);
	EXPECT_FALSE(bullet.Initialized());
	EXPECT_FALSE(bullet.Hit());
	// At speed 10 a step is 1 m: one with the shot and four in the frames after it, far from the
	// 100 m limit.
	EXPECT_NEAR(bullet.GetTransform().Position().z, 5.0f, 1e-4f) << "the step of the last frame was made";
}

TEST_F(BulletProjectileTest, StopsAtTheFirstColliderAndLeavesItsTraceThere)
{
	Wall(7.0f);
	BulletProjectile& bullet = Fire(50.0f, 60.0f, 10.0f);
	auto* trace = VisualEffect::EffectsHostTransform().Find("BulletTrace");
	ASSERT_NE(trace, nullptr);
	const auto* line = trace->Object().GetComponent<platform::render::LineRenderer>();
	// The shot's own step ends at 5 and this one would end at 10, beyond the wall's 7 to 8. The
	// hit shows that the path of the step is tested, not just its end.
	app.Step(0.1);
	EXPECT_TRUE(bullet.Hit());
	EXPECT_FALSE(bullet.Initialized());
	EXPECT_NEAR(bullet.GetTransform().Position().z, 7.0f, 1e-3f);
	// The trace runs from the muzzle to the hit and then fades by itself.
	EXPECT_NEAR(line->Positions()[0].z, 0.0f, 1e-4f);
	EXPECT_NEAR(line->Positions()[1].z, 7.0f, 1e-3f);
	EXPECT_TRUE(trace->Object().ActiveSelf());
	// The trace outlives the bullet: it is still active in the frame of the hit and gone within
	// 0.4 s.
	for (int frame = 0; frame < 4; ++frame)
	{
		app.Step(0.1);
	}
	EXPECT_FALSE(trace->Object().ActiveSelf());

	// A freed bullet is reused for the next shot, which flies again.
	BulletProjectile& next = Fire(50.0f, 30.0f, 10.0f);
	// The same address shows that the pool handed out the freed object, with its hit flag cleared
	// for the new shot.
	EXPECT_EQ(&next, &bullet);
	EXPECT_FALSE(next.Hit());
	EXPECT_TRUE(next.Initialized());
}

/// The hit effect a shot at a wall of layer shows: the active effect under the host, or nullptr for none.
const VisualEffect* ActiveHitEffect(const char* name)
{
	// Freed effects stay under the host, switched off, so a name alone would also match one left
	// from an earlier shot.
	const platform::core::Transform& host = VisualEffect::EffectsHostTransform();
	for (int child = 0; child < host.ChildCount(); ++child)
	{
		const platform::core::SceneObject& object = host.GetChild(child).Object();
		if (object.Name() == name && object.ActiveSelf())
		{
			return object.GetComponent<VisualEffect>();
		}
	}
	return nullptr;
}

/// The impact sounds played since the last call, as "group@z".
std::vector<std::string> ImpactSounds(platform::audio::AudioSystem& audio)
{
	std::vector<std::string> played;
	for (const platform::audio::AudioCue& cue : audio.Cues())
	{
		if (cue.kind == "play" && cue.position)
		{
			// Rounded, not cut, so a hit at 6.9996 still reads as 7.
			played.push_back(cue.group + "@" + std::to_string(static_cast<int>(std::lround(cue.position->z))));
		}
	}
	audio.ClearCues();
	return played;
}

TEST_F(BulletProjectileTest, AHitShowsTheEffectOfTheStruckLayerAtTheHitPointFacingTheNormal)
{
	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(), 1};
	for (const std::string_view sound :
	     {Zarnok::VitalityComponent::UnitImpactSound, BulletProjectile::TerrainImpactSound})
	{
		// The tests compare a cue's group and position, so the clip inside the group does not
		// matter.
		audio.AddGroup({std::string(sound), {"Sounds/ui_click"}, "Master", 1.0f, false});
	}
	struct Case
	{
		int Layer;
		const char* Shown;
		const char* NotShown;
		const char* Sound;
	};
	// The shipped bullet: blood on units (layer 4), sparks on default (0) and terrain (3).
	for (const Case& test : {Case{4, "Impact_Blood", "Impact_Sparks", "raid_impact_mob@7"},
	                         Case{3, "Impact_Sparks", "Impact_Blood", "raid_impact_terrain@7"},
	                         Case{0, "Impact_Sparks", "Impact_Blood", "raid_impact_terrain@7"}})
	{
		SceneObject& wall = SceneObject::Create("Wall");
		wall.SetLayer(test.Layer);
		wall.GetTransform().SetPosition({0.0f, 1.0f, 7.5f});
		wall.AddComponent<platform::physics::BoxCollider>().SetSize({4.0f, 4.0f, 1.0f});
		Fire(50.0f, 60.0f, 10.0f);
		app.Step(0.1);
		const VisualEffect* shown = ActiveHitEffect(test.Shown);
		ASSERT_NE(shown, nullptr) << "layer " << test.Layer;
		EXPECT_EQ(ActiveHitEffect(test.NotShown), nullptr) << "layer " << test.Layer;
		EXPECT_NEAR(shown->GetTransform().Position().z, 7.0f, 1e-3f);
		// The whole list is compared, so a second sound or one from the other group fails as well.
		EXPECT_EQ(ImpactSounds(audio), std::vector<std::string>{test.Sound}) << "once, at the hit point";
		// The effect's up axis points back along the wall's normal, toward the shooter.
		EXPECT_NEAR(shown->GetTransform().Up().z, -1.0f, 1e-4f);
		const float scale = shown->GetTransform().LocalScale().x;
		EXPECT_GE(scale, 0.8f);
		EXPECT_LE(scale, 1.2f);
		// Removed at once, as the next case puts its wall in the same place.
		platform::core::EngineObject::DestroyNow(wall);
		// The second and third cases both expect sparks. An effect left over from one would let
		// the next pass without a hit of its own, so 3 s are run for it to end.
		for (int frame = 0; frame < 30; ++frame)
		{
			app.Step(0.1);
		}
		EXPECT_EQ(ActiveHitEffect(test.Shown), nullptr) << "the effect freed itself";
	}
}

TEST_F(BulletProjectileTest, AHitOnALayerNoPairCoversShowsNoEffect)
{
	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(), 1};
	SceneObject& wall = SceneObject::Create("Wall");
	wall.SetLayer(1);
	wall.GetTransform().SetPosition({0.0f, 1.0f, 7.5f});
	wall.AddComponent<platform::physics::BoxCollider>().SetSize({4.0f, 4.0f, 1.0f});
	BulletProjectile& bullet = VisualEffect::GetEffect<BulletProjectile>("bullet", false);
	// Bit 1 stands for layer 1, so the mask is 2 and the bullet strikes this wall. It has to be
	// set before the shot makes its first step, which is why Fire is not used.
	bullet.CollisionMask = 1u << 1;
	BulletProjectileData data;
	data.Position = {0.0f, 1.0f, 0.0f};
	data.Speed = 50.0f;
	data.FlyDistance = 60.0f;
	data.LifeTime = 10.0f;
	data.BirthTime = platform::core::Time::GameTime();
	bullet.Setup(data, nullptr);
	bullet.Play();
	app.Step(0.1);
	// Without this check a bullet that missed would pass the test too.
	EXPECT_TRUE(bullet.Hit());
	EXPECT_EQ(ActiveHitEffect("Impact_Sparks"), nullptr);
	EXPECT_EQ(ActiveHitEffect("Impact_Blood"), nullptr);
	EXPECT_TRUE(ImpactSounds(audio).empty()) << "and no sound";
}

TEST_F(BulletProjectileTest, TheShippedPrewarmListMakesShippedEffectsOnly)
{
	platform::core::LogCapture log;
	Zarnok::VisualEffectPrewarmConfig::PrewarmFromResources();
	EXPECT_EQ(log.Count(platform::core::LogLevel::Error), 0u);
	const platform::core::Transform& host = VisualEffect::EffectsHostTransform();
	for (const char* name : {"bullet", "BulletTrace", "Impact_Sparks", "Impact_Blood", "slash"})
	{
		EXPECT_NE(host.Find(name), nullptr) << name;
	}
}

TEST_F(BulletProjectileTest, WithoutATraceNameFliesWithoutATrace)
{
	BulletProjectile& bullet = VisualEffect::GetEffect<BulletProjectile>("bullet", false);
	// Cleared before Setup and Play, because a trace appears with the shot itself: the wall test
	// finds one before any further step.
	bullet.BulletTraceName.clear();
	BulletProjectileData data;
	data.Speed = 10.0f;
	data.FlyDistance = 5.0f;
	data.LifeTime = 5.0f;
	bullet.Setup(data, nullptr);
	bullet.Play();
	EXPECT_EQ(VisualEffect::EffectsHostTransform().Find("BulletTrace"), nullptr);
	EXPECT_TRUE(bullet.Initialized());
}

/// The carrier of the processor's weapon: standing still, with rounds.
class StandingOwner final : public Zarnok::IWeaponOwner
{
public:
	float MovementFactor() const override { return 0.0f; }
	Zarnok::AmmoReserve& Ammo() override { return reserve; }
	Vector3 Position() const override { return {}; }

private:
	Zarnok::AmmoReserve reserve;
};

TEST_F(BulletProjectileTest, ShotProcessorTurnsEachBulletByAYawWithinTheSpreadFromTheFirePoint)
{
	Zarnok::RangeWeaponDef def;
	def.Id = "Rifle";
	def.ShotProcessorType = "BulletProjectile";
	def.ProjectileName = "bullet";
	def.MagazineCount = 30;
	def.BulletCount = 1;
	def.BulletDamage = 21;
	def.ArmorPenetration = 7;
	def.ProjectileSpeed = 90.0f;
	def.ProjectileFlyDist = 40.0f;
	def.ProjectileLifetime = 2.0f;
	// Equal limits hold the spread at 10 degrees, so a yaw can be off by up to 5 to either side.
	def.SpreadAngleMin = 10.0f;
	def.SpreadAngleMax = 10.0f;
	def.SpreadAngleCap = 10.0f;
	SceneObject& unit = SceneObject::Create("Unit");
	auto& entity = unit.AddComponent<Zarnok::NetworkEntity>();
	SceneObject& firePoint = SceneObject::Create("FirePoint", &unit);
	firePoint.GetTransform().SetPosition({1.0f, 1.2f, 2.0f});
	// A pitch and a yaw other than 0 show that the spread is added to the fire point's own
	// rotation.
	firePoint.GetTransform().SetEulerAngles({10.0f, 30.0f, 0.0f});
	Zarnok::StatsManager stats;
	StandingOwner owner;
	auto& weapon = SceneObject::Create("Weapon").AddComponent<Zarnok::Weapon>();
	auto processor = std::make_unique<Zarnok::BulletShotProcessor>(firePoint.GetTransform(), entity, nullptr, 7);
	// Kept because the pointer is moved into the weapon, which owns the processor from then on;
	// the reference is good for as long as the weapon keeps it.
	Zarnok::BulletShotProcessor& shots = *processor;
	weapon.Setup(def, 30, stats.CreateMonoStatsController(def, weapon.GetTransform()), owner, std::move(processor));

	float lowest = 0.0f;
	float highest = 0.0f;
	for (int shot = 0; shot < 200; ++shot)
	{
		const BulletProjectileData data = shots.GetData();
		const Vector3 euler = data.Rotation.EulerAngles();
		// Brings the difference into -180 to 180, so an angle read as 358 counts as -2.
		const float yaw = std::remainder(euler.y - 30.0f, 360.0f);
		lowest = std::min(lowest, yaw);
		highest = std::max(highest, yaw);
		ASSERT_NEAR(euler.x, 10.0f, 1e-3f);
		ASSERT_NEAR(std::remainder(euler.z, 360.0f), 0.0f, 1e-3f);
		ASSERT_EQ(data.Position, firePoint.GetTransform().Position());
		ASSERT_EQ(data.DamageAmount, 21);
		ASSERT_EQ(data.ArmorPenetration, 7);
		// The definition asks for 90, yet the bullet gets 50, while distance and lifetime pass
		// through unchanged.
		ASSERT_FLOAT_EQ(data.Speed, 50.0f);
		ASSERT_FLOAT_EQ(data.FlyDistance, 40.0f);
		ASSERT_FLOAT_EQ(data.LifeTime, 2.0f);
		ASSERT_EQ(data.OwnerNetworkEntity.Get(), &entity);
	}
	EXPECT_GE(lowest, -5.0f - 1e-3f);
	EXPECT_LE(highest, 5.0f + 1e-3f);
	// The outer degree on each side has to be reached at least once in 200 draws, so a spread that
	// is too narrow fails as well.
	EXPECT_LT(lowest, -4.0f) << "the draws cover the spread";
	EXPECT_GT(highest, 4.0f);

	// One shot of the weapon is one flying bullet.
	weapon.SingleShotForce();
	// The 200 calls of GetData used no rounds; only the weapon's shot takes one.
	EXPECT_EQ(weapon.AmmoMagazine(), 29);
	auto* bullet = VisualEffect::EffectsHostTransform().Find("bullet");
	ASSERT_NE(bullet, nullptr);
	EXPECT_TRUE(bullet->Object().GetComponent<BulletProjectile>()->Initialized());
}

} // namespace
