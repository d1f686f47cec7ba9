/*
 * Tests a weapon's firing, spread, reloading and events by stepping a headless engine frame by
 * frame. The fixture fills a definition, a test adjusts it, and Build or Make then creates the
 * weapon with a processor that only records its bullets. Shots come either from the held trigger,
 * which obeys the cooldowns, or from SingleShotForce, which fires at once. The reserve sits in the
 * test's owner and is emptied by each Build, so tests fill it afterwards.
 */
#include "match/combat/Weapon.h"

#include "match/combat/AmmoReserve.h"
#include "match/combat/IShotProcessor.h"
#include "match/combat/IWeaponOwner.h"
#include "match/combat/StatsManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tests/platform/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::core::Time;
using Zarnok::AmmoType;
using Zarnok::RangeWeaponDef;
using Zarnok::Weapon;

// Every frame of these tests is 1/16 s, so that the game clock adds up without rounding.
constexpr double Frame = 1.0 / 16.0;

/// The unit carrying the weapon: a movement factor set by the test and a reserve.
class TestOwner final : public Zarnok::IWeaponOwner
{
public:
	float MovementFactor() const override { return Factor; }
	Zarnok::AmmoReserve& Ammo() override { return Reserve; }
	platform::math::Vector3 Position() const override { return {1.0f, 0.0f, 2.0f}; }

	float Factor = 0.0f;
	Zarnok::AmmoReserve Reserve;
};

/// Records each bullet with the game time and the spread it was made with.
class RecordingProcessor final : public Zarnok::IShotProcessor
{
public:
	struct Bullet
	{
		float Time = 0.0f;
		float Spread = 0.0f;
	};

	// Keeps a reference to the test's list, because the weapon owns the processor and the records
	// must outlive it.
	explicit RecordingProcessor(std::vector<Bullet>& bullets) : made(bullets) {}
	// Has to run before Shoot, which reads the spread through this pointer.
	void Setup(Weapon& owner) override { weapon = &owner; }
	void Shoot() override { made.push_back({Time::GameTime(), weapon->CurrentSpreadAngle()}); }

private:
	std::vector<Bullet>& made;
	Weapon* weapon = nullptr;
};

/// A rifle on a headless engine whose clock the test steps: single shots, 60 per minute, no delay, a 30-round
/// magazine with limited rifle ammunition, a reload of half a second.
class WeaponTest : public testing::Test
{
protected:
	WeaponTest()
	{
		def.Id = "Rifle";
		def.ShotProcessorType = "BulletLineCast";
		def.AmmoType = AmmoType::Rifle;
		def.AmmoLimited = true;
		def.MagazineCount = 30;
		def.AmmoCount = 90;
		def.ReloadingTime = 0.5f;
		def.BulletCount = 1;
		// 60 shots per minute make a cooldown of 1 s; the burst speed of 480 makes 60 / 480 =
		// 0.125 s between the shots of one burst.
		def.ShootSpeed = 60.0f;
		def.BurstShotCount = 1;
		def.BurstSpeed = 480.0f;
		// At rest, shots in quick succession widen the spread from 1 to 3, 5 and then 6, where the
		// cap stops the step to 7.
		def.SpreadAngleMin = 1.0f;
		def.SpreadAngleMax = 5.0f;
		def.SpreadAngeIncreasePerShot = 2.0f;
		def.SpreadAngleCap = 6.0f;
		def.DryShotSound = "dry_click";
	}

	/// Replaces the weapon by one built from def with magazine rounds, the reserve emptied.
	Weapon& Build(int32_t magazine)
	{
		// The old weapon has to go at once, or it would keep running in the frames of the new one.
		// References returned by earlier Build or Make calls dangle from here on.
		if (weapon)
		{
			platform::core::EngineObject::DestroyNow(weapon->Object());
		}
		// With nothing in reserve, a weapon built with an empty magazine cannot start reloading
		// during the frames that Make runs.
		owner.Reserve.Set(def.AmmoType, 0);
		auto& object = platform::core::SceneObject::Create("WeaponHost");
		weapon = &object.AddComponent<Weapon>();
		auto& stats = statsManager.CreateMonoStatsController(def, object.GetTransform());
		weapon->Setup(def, magazine, stats, owner, std::make_unique<RecordingProcessor>(bullets));
		// Neither shots nor bullets is reset here, so a test that builds several weapons and
		// counts them has to clear them itself.
		weapon->OnShot.AddCallable([this](Weapon&) { ++shots; });
		return *weapon;
	}

	/// Build, then 2 s of frames: the game clock passes the first shot cooldown.
	Weapon& Make(int32_t magazine)
	{
		Build(magazine);
		Frames(32);
		return *weapon;
	}

	void Frames(int count)
	{
		for (int i = 0; i < count; ++i)
		{
			app.Step(Frame);
		}
	}

	// Declared first, so the engine is up before any weapon is created and goes down after the
	// other members.
	platform::core::HeadlessApp app;
	Zarnok::StatsManager statsManager;
	RangeWeaponDef def;
	TestOwner owner;
	std::vector<RecordingProcessor::Bullet> bullets;
	int shots = 0;
	// Not owned: the weapon is a component of its scene object.
	Weapon* weapon = nullptr;
};

TEST_F(WeaponTest, BurstShotsFollowTheBurstCooldownAndStopWhenTheMagazineRunsDry)
{
	def.BurstShotCount = 3; // 480 per minute: 0.125 s apart
	for (const int32_t magazine : {30, 2})
	{
		SCOPED_TRACE(magazine);
		bullets.clear();
		Weapon& rifle = Make(magazine);
		const float start = Time::GameTime();
		// The first bullet leaves within this call, before any frame, hence the offset 0. With two
		// rounds the third shot of the burst is dropped, as the empty reserve allows no reload.
		rifle.SingleShotForce();
		Frames(8);
		std::vector<float> offsets;
		for (const auto& bullet : bullets)
		{
			offsets.push_back(bullet.Time - start);
		}
		// Shot k fires in the frame whose routine pass brings the timer to k * 0.125 s; the game clock there still
		// reads the start of that frame.
		const std::vector<float> expected =
			magazine == 30 ? std::vector<float>{0.0f, 0.0625f, 0.1875f} : std::vector<float>{0.0f, 0.0625f};
		EXPECT_EQ(offsets, expected);
		EXPECT_EQ(rifle.AmmoMagazine(), magazine - static_cast<int32_t>(expected.size()));
	}
}

TEST_F(WeaponTest, HeldTriggerStartsBurstsOnlyAsTheShotCooldownAllows)
{
	def.ShootSpeed = 240.0f; // a burst every 0.25 s
	Weapon& rifle = Make(30);
	const float start = Time::GameTime();
	rifle.SetFireIsOn(true);
	// A cooldown of 0.25 s is four frames, so nine held frames reach the shots in frames 0, 4 and
	// 8. The next would fall at 0.75 s, after the release, and must not come.
	Frames(9);
	rifle.SetFireIsOn(false);
	Frames(8);
	std::vector<float> offsets;
	for (const auto& bullet : bullets)
	{
		offsets.push_back(bullet.Time - start);
	}
	EXPECT_EQ(offsets, (std::vector<float>{0.0f, 0.25f, 0.5f}));
}

TEST_F(WeaponTest, EveryPelletOfAShotTakesOneCartridgeTogether)
{
	def.BulletCount = 8;
	Weapon& shotgun = Make(1);
	std::vector<int32_t> reported;
	shotgun.OnMagazineAmmoChanged.AddCallable([&](Weapon&, int32_t rounds) { reported.push_back(rounds); });
	shotgun.SetFireIsOn(true);
	// Three frames are well inside the 1 s cooldown, so what is counted below belongs to a single
	// shot: eight bullets, but one OnShot and one magazine report.
	Frames(3);
	EXPECT_EQ(bullets.size(), 8u);
	EXPECT_EQ(shots, 1);
	EXPECT_EQ(shotgun.AmmoMagazine(), 0);
	EXPECT_EQ(reported, std::vector<int32_t>{0});
	for (const auto& bullet : bullets)
	{
		EXPECT_FLOAT_EQ(bullet.Spread, 1.0f) << "every pellet uses the spread from before the shot";
	}
}

TEST_F(WeaponTest, SpreadGrowsToTheCapStaysWhileHeldAndRecoversAQuarterSecondAfterRelease)
{
	def.ShootSpeed = 40.0f; // one trigger shot in 1.5 s, the rest forced
	Weapon& rifle = Make(30);
	rifle.SetFireIsOn(true);
	app.Step(Frame);
	EXPECT_FLOAT_EQ(rifle.CurrentSpreadAngle(), 3.0f);
	rifle.SingleShotForce();
	EXPECT_FLOAT_EQ(rifle.CurrentSpreadAngle(), 5.0f);
	rifle.SingleShotForce();
	EXPECT_FLOAT_EQ(rifle.CurrentSpreadAngle(), 6.0f) << "the increase to 7 is cut back to the cap";
	// Together with the first frame this makes 17 held frames, 1.0625 s, still short of the 1.5 s
	// after which the trigger would fire again.
	Frames(16);
	EXPECT_FLOAT_EQ(rifle.CurrentSpreadAngle(), 6.0f) << "no recovery while the trigger is held";

	rifle.SetFireIsOn(false);
	std::vector<float> spreads;
	for (int i = 0; i < 14; ++i)
	{
		app.Step(Frame);
		spreads.push_back(rifle.CurrentSpreadAngle());
	}
	// The last held frame counts as the release time; 10 degrees per second come off after 0.25 s.
	const std::vector<float> expected = {6.0f, 6.0f,   6.0f,  6.0f,   5.375f, 4.75f, 4.125f,
	                                     3.5f, 2.875f, 2.25f, 1.625f, 1.0f,   1.0f,  1.0f};
	// Each frame of recovery takes off 10 / 16 = 0.625 degrees, so the way from 6 back to the
	// minimum of 1 needs eight frames, and there it stops.
	ASSERT_EQ(spreads.size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i)
	{
		EXPECT_NEAR(spreads[i], expected[i], 1e-4f) << "frame " << i;
	}
	EXPECT_FLOAT_EQ(rifle.SpreadAngleDebuff(), 0.0f);
}

TEST_F(WeaponTest, ARunningShooterReachesTheCapSoonerAndLosesMoreOfTheIncrease)
{
	struct Case
	{
		float Factor;
		float Spread;
		float Debuff;
	};
	for (const Case& c :
	     {Case{0.0f, 3.0f, 2.0f}, Case{1.0f, 6.0f, 1.0f}, Case{2.0f, 6.0f, 1.0f}, Case{-1.0f, 3.0f, 2.0f}})
	{
		// The expected numbers follow from a base spread of 1 at factor 0 and 5 at factor 1.
		// Standing, 1 + 2 = 3. Running, 5 + 2 = 7 is cut to 6, which leaves only 1 of the increase
		// as debuff. Factors outside 0 to 1 act as the nearer end: 2 as 1, and -1 as 0.
		SCOPED_TRACE(c.Factor);
		owner.Factor = c.Factor;
		Weapon& rifle = Make(30);
		rifle.SingleShotForce();
		EXPECT_FLOAT_EQ(rifle.CurrentSpreadAngle(), c.Spread);
		EXPECT_FLOAT_EQ(rifle.SpreadAngleDebuff(), c.Debuff);
	}
}

TEST_F(WeaponTest, PressingTheTriggerOnAnEmptyMagazineWithoutReserveClicksOncePerPress)
{
	platform::audio::testing::ScratchDirectory sounds;
	sounds.Write("Sounds/click.wav", platform::audio::testing::MakeWav(0.1));
	// The resource root is static and outlives this test, so it is saved here and put back at the
	// end for the tests that follow.
	const std::filesystem::path root = platform::core::Resources::Root();
	platform::core::Resources::SetRoot(sounds.Path());
	platform::audio::AudioSystem audio(std::make_unique<platform::audio::RecordingAudioBackend>(), 1);
	// The group name has to match DryShotSound in the fixture's definition, or the click would not
	// be found.
	audio.AddGroup({"dry_click", {"Sounds/click"}});
	Weapon& rifle = Make(0);
	const auto clicks = [&]
	{
		int count = 0;
		for (const auto& cue : audio.Cues())
		{
			count += cue.kind == "play" && cue.group == "dry_click" && cue.position.has_value() ? 1 : 0;
		}
		return count;
	};
	for (int press = 1; press <= 2; ++press)
	{
		rifle.SetFireIsOn(true);
		// Four held frames give one click; the next one takes a release and a new press.
		Frames(4);
		rifle.SetFireIsOn(false);
		EXPECT_EQ(clicks(), press);
	}
	EXPECT_FALSE(rifle.Reloading());
	EXPECT_EQ(shots, 0);
	EXPECT_EQ(rifle.AmmoMagazine(), 0);
	platform::core::Resources::SetRoot(root);
}

TEST_F(WeaponTest, ReloadPaysFromTheReserveOnlyForLimitedAmmunition)
{
	for (const bool limited : {true, false})
	{
		SCOPED_TRACE(limited);
		def.AmmoLimited = limited;
		Weapon& rifle = Make(10);
		// Must follow Make, which empties the reserve.
		owner.Reserve.Set(AmmoType::Rifle, 5);
		std::vector<std::string> events;
		rifle.OnReloadStart.AddCallable([&](Weapon&) { events.push_back("start"); });
		rifle.OnReloadUpdate.AddCallable([&](Weapon&, float progress)
		                                 { events.push_back("update " + std::to_string(progress)); });
		rifle.OnMagazineAmmoChanged.AddCallable([&](Weapon&, int32_t rounds)
		                                        { events.push_back("magazine " + std::to_string(rounds)); });
		rifle.OnReloadComplete.AddCallable([&](Weapon&) { events.push_back("complete"); });
		rifle.Reload();
		EXPECT_TRUE(rifle.Reloading());
		// Reloading for 0.5 s takes eight frames of 0.125 progress each; the two extra frames show
		// that nothing follows completion. The magazine lacks 20 rounds: limited ammunition gets
		// only the 5 in reserve, 10 + 5 = 15, while unlimited ammunition fills up to 30 and leaves
		// the 5 untouched.
		Frames(10);
		const std::string rounds = limited ? "15" : "30";
		EXPECT_EQ(events,
		          (std::vector<std::string>{"start", "update 0.125000", "update 0.250000", "update 0.375000",
		                                    "update 0.500000", "update 0.625000", "update 0.750000", "update 0.875000",
		                                    "update 1.000000", "magazine " + rounds, "complete"}));
		EXPECT_FALSE(rifle.Reloading());
		EXPECT_EQ(owner.Reserve.Total(AmmoType::Rifle), limited ? 0 : 5);
	}
}

TEST_F(WeaponTest, WhoCanReloadDependsOnTheMagazineTheReserveAndTheAmmunitionKind)
{
	struct Case
	{
		bool Limited;
		int32_t Magazine;
		int32_t Reserve;
		bool CanReload;
	};
	// An empty reserve refuses a reload for both kinds, even though unlimited ammunition takes
	// nothing from it. A full magazine refuses as well.
	for (const Case& c : {Case{true, 0, 0, false}, Case{true, 0, 1, true}, Case{true, 30, 10, false},
	                      Case{false, 0, 0, false}, Case{false, 0, 1, true},
	                      Case{false, 30, 0, false}})
	{
		SCOPED_TRACE(testing::Message() << c.Limited << " " << c.Magazine << " " << c.Reserve);
		def.AmmoLimited = c.Limited;
		// Build runs no frames, so no automatic reload can change the state before the check.
		Weapon& rifle = Build(c.Magazine);
		owner.Reserve.Set(AmmoType::Rifle, c.Reserve);
		EXPECT_EQ(rifle.CanReload(), c.CanReload);
	}
}

TEST_F(WeaponTest, AnEmptyMagazineReloadsByItselfUnlessAReloadWasAborted)
{
	Weapon& rifle = Make(1);
	owner.Reserve.Set(AmmoType::Rifle, 90);
	int aborted = 0;
	rifle.OnReloadAborted.AddCallable([&](Weapon&) { ++aborted; });
	rifle.SingleShotForce();
	app.Step(Frame);
	ASSERT_TRUE(rifle.Reloading()) << "the empty magazine started the automatic reload";
	Frames(2);
	// Rounds move only when a reload completes, so an abort leaves the magazine at 0 and the
	// reserve at 90.
	rifle.AbortReload();
	EXPECT_EQ(aborted, 1);
	EXPECT_FALSE(rifle.Reloading());
	EXPECT_FLOAT_EQ(rifle.ReloadingTimer(), 0.0f);
	// One second, twice the reloading time, so an automatic reload would have started and even
	// finished by now.
	Frames(16);
	EXPECT_FALSE(rifle.Reloading()) << "no automatic reload after an abort";
	EXPECT_EQ(rifle.AmmoMagazine(), 0);
	EXPECT_EQ(owner.Reserve.Total(AmmoType::Rifle), 90);
	rifle.AbortReload();
	EXPECT_EQ(aborted, 1) << "nothing to abort";

	// An explicit reload still works after an abort. Eight frames complete it, and 90 - 30 = 60
	// rounds stay in reserve.
	rifle.Reload();
	Frames(9);
	EXPECT_EQ(rifle.AmmoMagazine(), 30);
	EXPECT_EQ(owner.Reserve.Total(AmmoType::Rifle), 60);
}

TEST_F(WeaponTest, AReplayedShotOnAnEmptyMagazineKeepsTheCountAtZero)
{
	Weapon& rifle = Make(0);
	// A forced shot fires without looking at the magazine, so the count has to be held at zero
	// instead of dropping to -1.
	rifle.SingleShotForce();
	EXPECT_EQ(bullets.size(), 1u) << "the owner's shot is still shown";
	EXPECT_EQ(rifle.AmmoMagazine(), 0);
}

TEST_F(WeaponTest, TheFirstShotWaitsForTheDelayAfterThePress)
{
	def.FirstShotDelay = 0.3f;
	Weapon& rifle = Make(30);
	const float press = Time::GameTime();
	rifle.SetFireIsOn(true);
	// The clock moves in steps of 0.0625 s: at 0.25 the delay of 0.3 has not passed, so the first
	// bullet comes at 0.3125.
	Frames(8);
	ASSERT_FALSE(bullets.empty());
	EXPECT_FLOAT_EQ(bullets.front().Time - press, 0.3125f);
}

TEST_F(WeaponTest, ZeroSizesAndTimesGiveNoDivisionByZero)
{
	def.MagazineCount = 0;
	def.ReloadingTime = 0.0f;
	def.ShootSpeed = 0.0f;
	def.BurstSpeed = 0.0f;
	Weapon& rifle = Make(0);
	EXPECT_FLOAT_EQ(rifle.NormalizedMagazine(), 0.0f);
	EXPECT_FLOAT_EQ(rifle.NormalizedReloadingProgress(), 0.0f);
	// A speed of zero would put a zero under the division that gives the cooldown; the result is
	// defined as 0 instead.
	EXPECT_FLOAT_EQ(rifle.ShotsCD(), 0.0f);
	EXPECT_FLOAT_EQ(rifle.BurstBulletCD(), 0.0f);

	def.MagazineCount = 30;
	Weapon& quick = Make(0);
	owner.Reserve.Set(AmmoType::Rifle, 40);
	int completed = 0;
	quick.OnReloadComplete.AddCallable([&](Weapon&) { ++completed; });
	// No frame runs after this call, so the completion and the full magazine below come from
	// Reload itself.
	quick.Reload();
	EXPECT_EQ(completed, 1) << "a reload of no time completes in its first step";
	EXPECT_EQ(quick.AmmoMagazine(), 30);
	EXPECT_FLOAT_EQ(quick.NormalizedMagazine(), 1.0f);
}

TEST_F(WeaponTest, TheStartingReserveIsTheMaximumAmmunitionOfTheWeaponsType)
{
	Weapon& rifle = Make(30);
	owner.Reserve.Set(AmmoType::Pistol, 7);
	rifle.InitStartingAmmoCount();
	// Make emptied the reserve, so the 90 comes from AmmoCount in the definition; the 30 rounds in
	// the magazine are not counted in.
	EXPECT_EQ(rifle.AmmoTotal(), 90);
	EXPECT_EQ(owner.Reserve.Total(AmmoType::Pistol), 7);
}

} // namespace
