// A new player's tutorial raid of the client on its shipped data and the room service it starts itself, headless: the
// hero walks within earshot of a mob that has noticed nothing and fires; the mob hears the shot, turns to where it was
// fired, screams and grows curious, with the perception its shipped tree gives it.
#include "libs/utils/MathUtils.h"
#include "match/ai/behaviour/NPCManager.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitHearing.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/MonsterController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Application.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Handle.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shell/core/ContainerHolder.h"
#include "shell/scenes/AppManager.h"
#include "shell/startup/AppInitializer.h"
#include "tests/e2e/raid/HeadlessClientTest.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace
{

using DependencyInjectionCore::ContainerHolder;
using platform::input::Key;
using platform::math::Vector3;
using Zarnok::Unit;

class MobSensesRaidTest : public RaidTest::HeadlessClientTest
{
protected:
	void SetUp() override { StartClient(scratch.Path(), ZARNOK_DESIGN_DATA); }
	void TearDown() override
	{
		SharedLogicCommand::SetCommandExecutor(nullptr);
		StopClient();
	}

	/// A new player's first raid, the tutorial, where the hero is alone with the map's mobs.
	void EnterTutorialRaid()
	{
		ASSERT_TRUE(StartIntoARaid([] { return LocalHero() != nullptr; }, 3000)) << "a new player's tutorial raid";
		const auto* mobs = platform::core::EngineObject::FindObjectOfType<Zarnok::NPCManager>();
		ASSERT_NE(mobs, nullptr);
		ASSERT_TRUE(app->StepUntil([mobs] { return !mobs->Monsters().empty(); }, 600)) << "the map's mobs spawn";
	}

	/// The living mob nearest to the hero that has noticed nothing yet; nullptr without one.
	static Unit* NearestCalmMob(const Unit& hero)
	{
		Unit* nearest = nullptr;
		for (Unit* mob : platform::core::EngineObject::FindObjectOfType<Zarnok::NPCManager>()->Monsters())
		{
			const auto* tree = mob->Object().GetComponentInChildren<Zarnok::UnitAiBehaviour>();
			const auto* monster = mob->GetComponent<Zarnok::MonsterController>();
			if (!mob->Vitality()->IsAlive() || tree == nullptr || tree->currentTargetData.Target.Get() != nullptr ||
			    monster == nullptr || monster->AttentionMode() != Zarnok::MobAttentionMode::Idle)
			{
				continue;
			}
			if (nearest == nullptr || Distance(*mob, hero) < Distance(*nearest, hero))
			{
				nearest = mob;
			}
		}
		return nearest;
	}
	static float Distance(const Unit& a, const Unit& b)
	{
		return Vector3::Distance(a.GetTransform().Position(), b.GetTransform().Position());
	}

	/// What a mob did after the hero's shot.
	struct Reaction
	{
		bool curious = false;
		bool turned = false;
		bool screamed = false;
	};

	/// The hero walks within earshot of mob, out of its sight, and fires; reaction is what the mob then did, none
	/// when it died first. The mob hears the shot where it was fired, by the perception of its shipped tree.
	void ShootNear(Unit& hero, Unit& target, std::optional<Reaction>& reaction)
	{
		const platform::core::Handle<Unit> mob = target;
		const platform::core::Handle<Zarnok::UnitAiBehaviour> tree =
			target.Object().GetComponentInChildren<Zarnok::UnitAiBehaviour>();
		ASSERT_NE(tree.Get(), nullptr);
		const platform::core::Handle<Zarnok::UnitHearing> hearing = tree->GetComponent<Zarnok::UnitHearing>();
		ASSERT_NE(hearing.Get(), nullptr) << "mobs hear";
		// The perception of the shipped mob tree, not the code's defaults.
		EXPECT_EQ(tree->visionSettings.Angle, 120.0f);
		EXPECT_EQ(hearing->hearingSettings.RememberTime, 6.0f);
		EXPECT_EQ(tree->targetPriorities, (std::vector<int>{3, 0, 2}));
		const auto dead = [&mob, &tree] { return tree.Get() == nullptr || !mob->Vitality()->IsAlive(); };

		// Within earshot (the mob hears 30 m), out of its sight (10 m).
		WalkTo(target.GetTransform().Position(), 20.0f, [] { return false; }, 1500);
		ASSERT_LT(Distance(hero, target), 28.0f);
		ASSERT_GT(Distance(hero, target), 11.0f);
		auto* noise = platform::core::EngineObject::FindObjectOfType<Zarnok::NoiseManager>();
		ASSERT_NE(noise, nullptr);
		bool screamed = false;
		const auto handler = noise->OnNoise.AddCallable(
			[&screamed, &mob](const Zarnok::NoiseSourceData& heard)
			{
				screamed = screamed || (heard.type == Zarnok::NoiseType::MonsterScream &&
			                            Vector3::Distance(heard.position, mob->GetTransform().Position()) < 0.5f);
			});
		const Vector3 shotAt = hero.GetTransform().Position();
		const auto heardShot = [&]
		{
			return std::ranges::any_of(hearing->hearingData,
			                           [&shotAt](const Zarnok::AIHearingData& entry) {
										   return entry.noiseType == Zarnok::NoiseType::Shot &&
				                                  Vector3::Distance(entry.WorldPos, shotAt) < 1.0f;
									   });
		};
		const auto* monster = target.GetComponent<Zarnok::MonsterController>();
		// Aimed with the look keys, the trigger held reloads the empty magazine, then fires; the mob is watched
		// from the first frame.
		Hold(Key::UpArrow, true);
		Hold(Key::Space, true);
		const float releaseAt = platform::core::Time::TimeSinceLevelLoad() + 4.0f;
		bool heard = false;
		Reaction seen;
		app->StepUntil(
			[&]
			{
				if (platform::core::Time::TimeSinceLevelLoad() >= releaseAt)
				{
					Hold(Key::Space, false);
					Hold(Key::UpArrow, false);
				}
				if (dead())
				{
					return true;
				}
				heard = heard || heardShot();
				if (heard)
				{
					seen.curious = seen.curious || monster->AttentionMode() != Zarnok::MobAttentionMode::Idle;
					seen.turned = seen.turned || OlvernLib::Utilities::MathUtils::RelativeUnsignedAngleXZ(
													 mob->forward, shotAt - mob->GetTransform().Position()) < 30.0f;
					seen.screamed = screamed;
				}
				return seen.curious && seen.turned && seen.screamed;
			},
			900);
		Hold(Key::Space, false);
		Hold(Key::UpArrow, false);
		noise->OnNoise.Remove(handler);
		if (!dead())
		{
			EXPECT_TRUE(heard) << "the mob heard the shot where it was fired";
			reaction = seen;
		}
	}

	platform::core::ScratchDirectory scratch;
};

TEST_F(MobSensesRaidTest, AMobHearsTheHerosShotTurnsToItScreamsAndGrowsCurious)
{
	ASSERT_NO_FATAL_FAILURE(EnterTutorialRaid());
	// Should the chosen mob die before it answers, the next calm one is tried.
	std::optional<Reaction> reaction;
	for (int attempt = 0; attempt < 3 && !reaction; ++attempt)
	{
		Unit* hero = LocalHero();
		ASSERT_NE(hero, nullptr);
		ASSERT_TRUE(hero->Vitality()->IsAlive());
		Unit* mob = NearestCalmMob(*hero);
		ASSERT_NE(mob, nullptr);
		ASSERT_NO_FATAL_FAILURE(ShootNear(*hero, *mob, reaction));
	}
	ASSERT_TRUE(reaction.has_value()) << "a mob lived to answer the shot";
	EXPECT_TRUE(reaction->curious) << "the mob grows curious";
	EXPECT_TRUE(reaction->turned) << "the mob turns to where the shot came from";
	EXPECT_TRUE(reaction->screamed) << "the mob screams";
}

} // namespace
