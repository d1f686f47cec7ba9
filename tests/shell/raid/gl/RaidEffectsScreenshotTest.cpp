// The ends of a fight in the running raid, drawn by the OpenGL renderer: the dead lie where they fell, as large
// as they stood, and each death sounds once there.
#include "match/world/DamageTrail.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Transform.h"
#include "platform/render/Disc.h"
#include "platform/render/Renderer.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"
#include "tests/shell/raid/gl/RaidGlTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{

using platform::math::Color32;
using platform::math::Vector3;

class RaidEffectsScreenshotTest : public Fixture::RaidGlTest
{
protected:
	/// The raid with bots, its AI stopped and every other unit standing where it is.
	void EnterStillRaid()
	{
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		ASSERT_TRUE(WaitForRaid(1, 3000)) << "the tutorial raid";
		EnterRaidWithBots();
		hero = LocalHero();
		ASSERT_NE(hero, nullptr);
		StopEveryUnitBut(*hero);
		app->StepFor(0.2);
	}

	Zarnok::Unit* FirstOther(Zarnok::Unit::UnitAssignmentType type) const
	{
		return RaidGlTest::FirstOther(*hero, type);
	}
	void PlaceBesideTheHero(Zarnok::Unit& unit, Vector3 offset) { PlaceBeside(*hero, unit, offset); }

	/// The hero kills unit standing at offset from it; the screen 2.5 m before and behind the unit is kept first.
	void KillBesideTheHero(Zarnok::Unit& unit, Vector3 offset)
	{
		PlaceBesideTheHero(unit, offset);
		const platform::render::Camera* camera = FollowingCamera(*hero);
		ASSERT_NE(camera, nullptr);
		ASSERT_NE(shot, nullptr);
		beside.clear();
		for (const Vector3 step : {Vector3(0.0f, 0.0f, 2.5f), Vector3(0.0f, 0.0f, -2.5f)})
		{
			const Vector3 point = unit.GetTransform().Position() + step;
			beside.push_back({point, Fixture::PixelAt(*shot, *camera, point)});
		}
		Hit(*hero, unit, 100000);
		ASSERT_TRUE(app->StepUntil([&unit] { return unit.Vitality()->IsDead(); }, 120));
	}

	/// The world box of every renderer of unit's model.
	static platform::math::Bounds BodyBounds(const Zarnok::Unit& unit)
	{
		platform::math::Bounds box(unit.GetTransform().Position(), Vector3::Zero());
		for (const auto* renderer : unit.Visuals->GetComponentsInChildren<platform::render::Renderer>())
		{
			box.Encapsulate(renderer->Bounds());
		}
		return box;
	}

	/// Over a few seconds after the death the body stays as large as a unit, and 2.5 m before and behind it the screen
	/// shows what it showed before the death (the spawn point picks the scenery there: the floor or a crate).
	void ExpectBodyStaysUnitSized(const Zarnok::Unit& unit, const char* screenshot)
	{
		const platform::render::Camera* camera = FollowingCamera(*hero);
		ASSERT_NE(camera, nullptr);
		for (int second = 0; second < 4; ++second)
		{
			app->StepFor(1.0);
			Keep(screenshot);
			const Vector3 size = BodyBounds(unit).Size();
			EXPECT_LT(std::max({size.x, size.y, size.z}), 3.0f) << "second " << second << " after the death";
			for (const auto& [point, before] : beside)
			{
				const Color32 now = Fixture::PixelAt(*shot, *camera, point);
				EXPECT_LT(std::abs(now.r - before.r) + std::abs(now.g - before.g) + std::abs(now.b - before.b), 40)
					<< "not under a dark slab, second " << second;
			}
		}
	}

	/// The death sounds the audio system played at about where unit lies.
	int DeathSoundsAt(const Zarnok::Unit& unit) const
	{
		const auto& cues = audio.Cues();
		return static_cast<int>(
			std::ranges::count_if(cues,
		                          [&unit](const platform::audio::AudioCue& cue)
		                          {
									  return cue.kind == "play" && cue.group == "death" && cue.position.has_value() &&
			                                 (*cue.position - unit.GetTransform().Position()).Magnitude() < 1.5f;
								  }));
	}

	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(), 1};
	Zarnok::Unit* hero = nullptr;
	/// Points beside the unit last killed and their pixels before its death.
	std::vector<std::pair<Vector3, Color32>> beside;
};

TEST_F(RaidEffectsScreenshotTest, ADeadBotAndADeadMobLieUnitSizedWhereTheyFellAndSoundTheirDeathOnce)
{
	EnterStillRaid();
	Zarnok::Unit* bot = FirstOther(Zarnok::Unit::UnitAssignmentType::BotPlayer);
	ASSERT_NE(bot, nullptr);
	KillBesideTheHero(*bot, {3.0f, 0.0f, 0.0f});
	EXPECT_TRUE(bot->Visuals->GetComponent<platform::anim::Animator>()->GetBool("Dead"));
	EXPECT_EQ(DeathSoundsAt(*bot), 1) << "the bot's death sounds once where it fell";
	ExpectBodyStaysUnitSized(*bot, "zarnok-raid-dead-bot.png");

	// A mob of the map, a zombie or a bandit, likewise.
	Zarnok::Unit* mob = FirstOther(Zarnok::Unit::UnitAssignmentType::Mob);
	ASSERT_NE(mob, nullptr);
	KillBesideTheHero(*mob, {-3.0f, 0.0f, 0.0f});
	EXPECT_TRUE(mob->Visuals->GetComponent<platform::anim::Animator>()->GetBool("Dead"));
	EXPECT_EQ(DeathSoundsAt(*mob), 1) << mob->def->Id << "'s death sounds once where it fell";
	ExpectBodyStaysUnitSized(*mob, "zarnok-raid-dead-mob.png");
	EXPECT_EQ(DeathSoundsAt(*bot), 1) << "and the bot's not again";
}

TEST_F(RaidEffectsScreenshotTest, AHitFromAfarShowsARedTrailAroundTheHeroTowardItsSourceForAMoment)
{
	EnterStillRaid();
	const auto* players = platform::core::EngineObject::FindObjectOfType<Zarnok::PlayersManager>();
	ASSERT_NE(players, nullptr);
	const platform::render::Camera* camera = FollowingCamera(*hero);
	ASSERT_NE(camera, nullptr);
	Zarnok::Unit* bot = FirstOther(Zarnok::Unit::UnitAssignmentType::BotPlayer);
	ASSERT_NE(bot, nullptr);

	// Close by, no trail.
	PlaceBesideTheHero(*bot, {3.9f, 0.0f, 0.0f});
	Hit(*bot, *hero, 1);
	app->Step();
	EXPECT_TRUE(players->DamageTrails().empty()) << "a hit from 3.9 m shows no trail";

	// From 6 m to the hero's right: a red arc on the ground between the hero and the bot, then gone.
	PlaceBesideTheHero(*bot, {6.0f, 0.0f, 0.0f});
	Hit(*bot, *hero, 1);
	app->StepFor(0.2);
	ASSERT_EQ(players->DamageTrails().size(), 1u) << "a hit from 6 m shows one trail";
	const Zarnok::DamageTrail* trail = players->DamageTrails().front().Get();
	ASSERT_NE(trail, nullptr);
	EXPECT_EQ(trail->GetTransform().Parent(), &hero->GetTransform()) << "under the hero";
	EXPECT_GT(trail->GetTransform().Forward().x, 0.99f) << "pointing at the bot";
	Keep("zarnok-raid-damage-trail.png");
	const Vector3 feet = hero->GetTransform().Position();
	const Color32 arc = Fixture::PixelAt(*shot, *camera, feet + Vector3(Zarnok::DamageTrail::Radius, 0.06f, 0.0f));
	EXPECT_GT(arc.r, 170) << "the red arc toward the bot";
	EXPECT_GT(arc.r, arc.g + 80);
	const Color32 away = Fixture::PixelAt(*shot, *camera, feet - Vector3(Zarnok::DamageTrail::Radius, 0.0f, 0.0f));
	EXPECT_GT(away.g, away.r) << "the olive floor on the other side";

	app->StepFor(players->damageTrailLifespan);
	EXPECT_TRUE(players->DamageTrails().empty()) << "the trail lives its lifespan";
	const Color32 after = Fixture::PixelAt(*shot, *camera, feet + Vector3(Zarnok::DamageTrail::Radius, 0.0f, 0.0f));
	EXPECT_GT(after.g, after.r) << "the floor again where the arc was";
}

TEST_F(RaidEffectsScreenshotTest, TheHeroABotAndAMobAreToldApartByColourAndShape)
{
	EnterStillRaid();
	const platform::render::Camera* camera = FollowingCamera(*hero);
	ASSERT_NE(camera, nullptr);
	Zarnok::Unit* bot = FirstOther(Zarnok::Unit::UnitAssignmentType::BotPlayer);
	Zarnok::Unit* mob = FirstOther(Zarnok::Unit::UnitAssignmentType::Mob);
	ASSERT_NE(bot, nullptr);
	ASSERT_NE(mob, nullptr);
	PlaceBesideTheHero(*bot, {3.0f, 0.0f, 0.0f});
	PlaceBesideTheHero(*mob, {-3.0f, 0.0f, 0.0f});
	app->StepFor(0.5);
	Keep("zarnok-raid-who-is-who.png");
	ASSERT_NE(shot, nullptr);
	const auto bodyOf = [&](const Zarnok::Unit& unit)
	{ return Fixture::PixelAt(*shot, *camera, unit.GetTransform().Position() + Vector3(0.0f, 1.0f, 0.0f)); };

	const Color32 heroBody = bodyOf(*hero);
	EXPECT_GT(heroBody.b, heroBody.r + 50) << "the player's own hero is blue";
	const Color32 botBody = bodyOf(*bot);
	EXPECT_LT(std::abs(botBody.r - botBody.b), 30) << "a bot is grey, not the hero's blue";
	EXPECT_LT(std::abs(botBody.g - botBody.b), 30) << "a bot is grey";
	EXPECT_GT(botBody.g, 90) << "lit grey";
	const Color32 antenna =
		Fixture::PixelAt(*shot, *camera, bot->GetTransform().Position() + Vector3(0.0f, 2.25f, 0.0f));
	EXPECT_GT(antenna.r, antenna.g + 80) << "the red tip of the bot's antenna";
	EXPECT_EQ(hero->Visuals->GetTransform().Find("Pose/BotAntenna")->Object().ActiveSelf(), false);

	const Color32 mobBody = bodyOf(*mob);
	if (mob->def->Id == "Unit_Zombie")
	{
		EXPECT_GT(mobBody.g, mobBody.r + 30) << "a zombie is green";
	}
	else
	{
		EXPECT_GT(mobBody.r, mobBody.b + 80) << mob->def->Id << " is yellow";
	}
	EXPECT_LT(mobBody.b, mobBody.g) << "no mob is blue or grey like the heroes";
}

} // namespace
