// The client on its shipped data and embedded room, drawn by the OpenGL renderer: a new player's tutorial raid, where
// the camera follows the hero and a held movement key walks it, then a first raid with bots filling the room, where
// the fog of war hides a bot behind a wall and the noise ring lies around the hero.
#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/BotController.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitHearing.h"
#include "match/ai/effects/AttachedParticleEffect.h"
#include "match/ai/fog/FogOfWarManager.h"
#include "match/ai/fog/RaidSenses.h"
#include "match/ai/fog/RevealedUnitController.h"
#include "match/ai/noise/EnvironmentManager.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/UnitNoiseringController.h"
#include "match/combat/control/CameraManager.h"
#include "match/combat/control/RaidPlayerSide.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/combat/weapons/WeaponView.h"
#include "match/net/NetworkManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/LootSensor.h"
#include "match/world/MapManager.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/NetworkEntity.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Files.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shell/core/ContainerHolder.h"
#include "shell/raid/GameplaySceneJoin.h"
#include "shell/scenes/AppManager.h"
#include "shell/startup/AppInitializer.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "tests/fixtures/shell/ClientGlTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using DependencyInjectionCore::ContainerHolder;
using platform::math::Color32;
using platform::math::Vector3;

class RaidScreenshotTest : public Fixture::ClientGlTest
{
protected:
	RaidScreenshotTest() : Fixture::ClientGlTest("zarnok raid test", "zarnok-raid") {}

	void SetUp() override
	{
		Fixture::ClientGlTest::SetUp();
		if (IsSkipped() || HasFatalFailure())
		{
			return;
		}
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
	}

	/// Frames until the raid has loaded with units units spawned; false after maxFrames.
	bool WaitForRaid(size_t units, int maxFrames)
	{
		return app->StepUntil(
			[units]
			{
				const auto switcher = Switcher();
				const auto* raid = switcher != nullptr ? dynamic_cast<const Zarnok::GameplaySceneController*>(
				                                             switcher->ActiveSceneController())
				                                       : nullptr;
				const auto* entities = platform::core::EngineObject::FindObjectOfType<Zarnok::NetworkEntitiesManager>();
				return raid != nullptr && !switcher->IsLoading() &&
				       raid->LoadStatus() == Zarnok::SceneLoadStatus::Success && entities != nullptr &&
				       entities->Entities().size() == units;
			},
			maxFrames);
	}

	/// The follow rig of the raid's player side; nullptr while it has none.
	static const platform::render::FollowCamera* FollowRig()
	{
		const auto* join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
		const Zarnok::RaidPlayerSide* side = join != nullptr ? join->PlayerSide() : nullptr;
		return side != nullptr && side->Camera() != nullptr ? side->Camera()->heroCamera : nullptr;
	}

	/// The hero camera, asserted to be on and following the local hero.
	static const platform::render::Camera* FollowingCamera(const Zarnok::Unit& hero)
	{
		const platform::render::FollowCamera* rig = FollowRig();
		if (rig == nullptr || !rig->Object().ActiveInHierarchy() || rig->Follow() != &hero.GetTransform())
		{
			return nullptr;
		}
		return rig->GetComponent<platform::render::Camera>();
	}

	static Zarnok::Unit* LocalHero()
	{
		const auto* players = platform::core::EngineObject::FindObjectOfType<Zarnok::PlayersManager>();
		return players != nullptr ? players->LocalObservedUnit() : nullptr;
	}

	void Keep(const char* name) const
	{
		if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0' && shot)
		{
			const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
			std::filesystem::create_directories(keep);
			std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
				.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
	}

	/// The hero's capsule is drawn in its blue near the middle of the screen, and the floor beside it in its olive.
	void ExpectHeroDrawn(const platform::render::Camera& camera, const Zarnok::Unit& hero) const
	{
		ASSERT_NE(shot, nullptr);
		const Vector3 feet = hero.GetTransform().Position();
		const Vector3 body = feet + Vector3(0.0f, 1.0f, 0.0f);
		const Color32 capsule = Fixture::PixelAt(*shot, camera, body);
		EXPECT_GT(capsule.b, 120) << "the hero's capsule";
		EXPECT_GT(capsule.b, capsule.r + 50) << "the hero's capsule is blue";
		const Vector3 onScreen = camera.WorldToScreenPoint(body);
		EXPECT_NEAR(onScreen.x, Width / 2.0f, Width / 6.0f) << "the camera keeps the hero in the middle";
		EXPECT_NEAR(onScreen.y, Height / 2.0f, Height / 4.0f) << "the camera keeps the hero in the middle";
		const Color32 floor = Fixture::PixelAt(*shot, camera, feet + Vector3(2.0f, 0.0f, 0.0f));
		EXPECT_GT(floor.g, floor.b + 20) << "the lit olive floor";
		EXPECT_LT(floor.b, floor.r) << "the floor, not a unit";
	}

	/// From the meta scene into a first raid with bots, as the main menu's play does.
	void EnterRaidWithBots()
	{
		SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
		Switcher()->GoToMeta();
		ASSERT_TRUE(app->StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600));
		ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>()->RunDefaultMatchmaking(
			"Map_Outskirts");
		ASSERT_TRUE(WaitForRaid(static_cast<size_t>(Zarnok::PlayersManager::MaxParticipants), 3000))
			<< "the hero and five bots";
		app->StepFor(0.5);
	}

	std::shared_ptr<platform::render::Texture2D> shot;
};

TEST_F(RaidScreenshotTest, TheCameraFollowsTheHeroWalkingInTheTutorialThenInAFirstRaidWithBots)
{
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	ASSERT_TRUE(WaitForRaid(1, 3000)) << "a new player's tutorial raid: the hero alone";
	app->StepFor(0.5);
	Zarnok::Unit* hero = LocalHero();
	ASSERT_NE(hero, nullptr);
	const platform::render::Camera* camera = FollowingCamera(*hero);
	ASSERT_NE(camera, nullptr) << "the hero camera is on and follows the hero";
	Keep("zarnok-raid-tutorial.png");
	ExpectHeroDrawn(*camera, *hero);
	const auto* join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
	ASSERT_NE(join, nullptr);
	ASSERT_NE(join->Looting(), nullptr) << "the map has loot: the player loots";
	const auto* sensor = platform::core::EngineObject::FindObjectOfType<Zarnok::LootSensor>();
	ASSERT_NE(sensor, nullptr);
	EXPECT_EQ(sensor->GetTransform().Parent(), &hero->GetTransform()) << "the loot sensor goes with the hero";

	// Holding the forward key walks the hero, and the camera goes with it.
	const Vector3 start = hero->GetTransform().Position();
	const Vector3 cameraStart = camera->GetTransform().Position();
	input->QueueEvent(platform::input::KeyEvent{platform::input::Key::W, true});
	app->StepFor(1.0);
	input->QueueEvent(platform::input::KeyEvent{platform::input::Key::W, false});
	app->StepFor(1.0);
	const Vector3 walked = hero->GetTransform().Position() - start;
	EXPECT_GT(walked.Magnitude(), 1.0f) << "the hero walked while the key was held";
	EXPECT_GT(walked.z, 0.5f) << "forward, away from the camera";
	const Vector3 cameraMoved = camera->GetTransform().Position() - cameraStart;
	EXPECT_GT(Vector3::Dot(cameraMoved, walked), 0.5f * walked.SqrMagnitude()) << "the camera came along";
	const Vector3 stopped = hero->GetTransform().Position();
	app->StepFor(0.5);
	EXPECT_LT((hero->GetTransform().Position() - stopped).Magnitude(), 0.1f) << "the hero stops when the key is let go";
	Keep("zarnok-raid-tutorial-walked.png");
	ExpectHeroDrawn(*camera, *hero);

	// Past the tutorial, back to meta and into a first raid, as the main menu's play does.
	SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
	Switcher()->GoToMeta();
	ASSERT_TRUE(app->StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600));
	EXPECT_EQ(FollowRig(), nullptr) << "the player side goes with the raid";
	ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>()->RunDefaultMatchmaking("Map_Outskirts");
	ASSERT_TRUE(WaitForRaid(static_cast<size_t>(Zarnok::PlayersManager::MaxParticipants), 3000)) << "the hero and five bots";
	app->StepFor(0.5);
	EXPECT_EQ(dynamic_cast<const Zarnok::GameplaySceneController&>(*Switcher()->ActiveSceneController()).MapId(),
	          Zarnok::Networking::NetworkManager::FTUEMapId);
	hero = LocalHero();
	ASSERT_NE(hero, nullptr);
	camera = FollowingCamera(*hero);
	ASSERT_NE(camera, nullptr);
	Keep("zarnok-raid-bots.png");
	ExpectHeroDrawn(*camera, *hero);

	// Every bot thinks with its preset's tree on this client, the room's master, with its hearing and the map's
	// graph, and every mob with its kind's tree; the hero has no brain.
	join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
	ASSERT_NE(join, nullptr);
	ASSERT_NE(join->Ai(), nullptr);
	EXPECT_EQ(join->Ai()->BotCount(), static_cast<size_t>(Zarnok::PlayersManager::MaxParticipants - 1));
	EXPECT_EQ(hero->GetComponent<Zarnok::BotController>(), nullptr);
	const auto* entities = platform::core::EngineObject::FindObjectOfType<Zarnok::NetworkEntitiesManager>();
	size_t mobs = 0;
	for (const Zarnok::NetworkEntity* entity : entities->Entities())
	{
		const auto* unit = dynamic_cast<const Zarnok::Unit*>(entity);
		ASSERT_NE(unit, nullptr);
		if (unit->UnitType() == Zarnok::Unit::UnitAssignmentType::Mob)
		{
			++mobs;
			EXPECT_NE(unit->Object().GetComponentInChildren<Zarnok::UnitAiBehaviour>(), nullptr) << "mob " << unit->ViewId();
		}
		else if (unit != hero)
		{
			const auto* brain = unit->GetComponent<Zarnok::BotController>();
			ASSERT_NE(brain, nullptr) << "bot " << unit->ViewId();
			const Zarnok::UnitAiBehaviour* tree = brain->CurrentBehaviour();
			ASSERT_NE(tree, nullptr) << "bot " << unit->ViewId();
			EXPECT_NE(tree->Graph(), nullptr) << "bot " << unit->ViewId() << " explores the map's graph";
			const auto* hearing = tree->GetComponent<Zarnok::UnitHearing>();
			ASSERT_NE(hearing, nullptr) << "bot " << unit->ViewId();
			EXPECT_FALSE(hearing->noisePriorities.empty()) << "bot " << unit->ViewId() << " hears by the shipped table";
		}
	}
	EXPECT_GE(mobs, 2u) << "the map draws two to four mobs";
	EXPECT_EQ(join->Ai()->MobCount(), mobs);
}

/// The hero holds its weapon in the running tutorial raid, and firing shows the muzzle flash at the weapon's muzzle.
TEST_F(RaidScreenshotTest, TheHeroHoldsItsWeaponAndFiringShowsTheMuzzleFlash)
{
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	ASSERT_TRUE(WaitForRaid(1, 3000));
	app->StepFor(0.5);
	Zarnok::Unit* hero = LocalHero();
	ASSERT_NE(hero, nullptr);
	const platform::render::Camera* camera = FollowingCamera(*hero);
	ASSERT_NE(camera, nullptr);
	ASSERT_NE(hero->Visuals, nullptr);
	const auto* visuals = hero->Visuals->GetComponent<Zarnok::UnitVisuals>();
	ASSERT_NE(visuals, nullptr);
	const Zarnok::WeaponView* view = visuals->CurrentWeaponView();
	ASSERT_NE(view, nullptr) << "the hero holds its weapon";

	// The hero starts with an empty magazine: the first tap of the fire key reloads, the next fires one shot.
	const auto tapFire = [this]
	{
		input->QueueEvent(platform::input::KeyEvent{platform::input::Key::Space, true});
		app->StepFor(0.05);
		input->QueueEvent(platform::input::KeyEvent{platform::input::Key::Space, false});
	};
	const auto& host = *hero->GetComponent<Zarnok::UnitWeaponController>();
	if (host.WeaponMagazine() == 0)
	{
		tapFire();
		ASSERT_TRUE(app->StepUntil([&host] { return host.WeaponMagazine() > 0 && !host.Reloading(); }, 600))
			<< "the tap reloads";
		app->StepFor(0.5);
	}
	// Aiming to the right turns the hero side-on to the camera, so the gun and its muzzle show.
	input->QueueEvent(platform::input::KeyEvent{platform::input::Key::RightArrow, true});
	app->StepFor(0.5);
	tapFire();
	ASSERT_TRUE(app->StepUntil(
		[view]
		{
			const Zarnok::AttachedParticleEffect* flash = view->MuzzleFlash();
			return flash != nullptr && flash->Object().ActiveSelf();
		},
		120))
		<< "firing plays the flash";
	Keep("zarnok-raid-muzzle-flash.png");
	ASSERT_NE(shot, nullptr);
	// Bright warm pixels (the flash's yellow and orange) around the muzzle, none of them far from it.
	const Vector3 muzzle = camera->WorldToScreenPoint(view->MuzzlePoint().Position());
	const auto warmPixels = [&](Vector3 centre, int radius)
	{
		int count = 0;
		for (int y = static_cast<int>(centre.y) - radius; y <= static_cast<int>(centre.y) + radius; ++y)
		{
			for (int x = static_cast<int>(centre.x) - radius; x <= static_cast<int>(centre.x) + radius; ++x)
			{
				const Color32 pixel = shot->GetPixel(x, y);
				count += pixel.r > 200 && pixel.g > 120 && pixel.r > pixel.b + 80 ? 1 : 0;
			}
		}
		return count;
	};
	EXPECT_GT(warmPixels(muzzle, 10), 20) << "the flash at the muzzle";
	EXPECT_EQ(warmPixels(muzzle, 60) - warmPixels(muzzle, 30), 0) << "and nowhere else near the hero";
	ExpectHeroDrawn(*camera, *hero);

	// The bullet strikes the wall to the hero's right: sparks fly where it hit.
	const Zarnok::VisualEffect* sparks = nullptr;
	ASSERT_TRUE(app->StepUntil(
		[&sparks]
		{
			const platform::core::Transform& host = Zarnok::VisualEffect::EffectsHostTransform();
			for (int child = 0; child < host.ChildCount(); ++child)
			{
				const platform::core::SceneObject& effect = host.GetChild(child).Object();
				if (effect.Name() == "Impact_Sparks" && effect.ActiveSelf())
				{
					sparks = effect.GetComponent<Zarnok::VisualEffect>();
				}
			}
			return sparks != nullptr;
		},
		120))
		<< "the hit shows its sparks";
	input->QueueEvent(platform::input::KeyEvent{platform::input::Key::RightArrow, false});
	Keep("zarnok-raid-hit-sparks.png");
	const Vector3 hit = camera->WorldToScreenPoint(sparks->GetTransform().Position());
	EXPECT_GT(warmPixels(hit, 12), 8) << "the sparks at the hit";
}

TEST_F(RaidScreenshotTest, TheFogHidesABotBehindAWallAndTheNoiseRingLiesAroundTheHero)
{
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	ASSERT_TRUE(WaitForRaid(1, 3000)) << "the tutorial raid";
	EnterRaidWithBots();
	Zarnok::Unit* hero = LocalHero();
	ASSERT_NE(hero, nullptr);
	const platform::render::Camera* camera = FollowingCamera(*hero);
	ASSERT_NE(camera, nullptr);
	const auto* join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
	ASSERT_NE(join, nullptr);
	ASSERT_NE(join->Senses(), nullptr);
	const auto* environment = platform::core::EngineObject::FindObjectOfType<Zarnok::EnvironmentManager>();
	ASSERT_NE(environment, nullptr);
	EXPECT_GE(environment->NoiseTriggers().size(), 3u) << "the map's noise traps lie in the raid";
	EXPECT_LE(environment->NoiseTriggers().size(), 4u);
	const Zarnok::FogOfWarManager& fog = join->Senses()->Fog();
	EXPECT_TRUE(fog.HasVision(*hero)) << "the hero's eyes reveal";
	const auto* revealed = dynamic_cast<const Zarnok::RevealedUnitController*>(fog.ControllerOf(*hero));
	ASSERT_NE(revealed, nullptr);

	// The AI stopped, the bots stand still; the hero steps 4.5 m to the left of one of them, and then a low wall
	// goes up between the two.
	ASSERT_NE(join->Ai(), nullptr);
	platform::core::EngineObject::Destroy(join->Ai()->Object());
	Zarnok::Unit* bot = nullptr;
	for (Zarnok::Unit* unit : platform::core::EngineObject::FindObjectsOfType<Zarnok::Unit>())
	{
		if (unit != hero)
		{
			bot = bot == nullptr ? unit : bot;
			platform::core::EngineObject::Destroy(
				unit->Object().GetComponentInChildren<Zarnok::UnitAiBehaviour>()->Object());
			// Nothing steers it any more: it would walk on in its last direction.
			unit->SyncController()->SetEnabled(false);
			unit->MovementController()->SetEnabled(false);
		}
	}
	ASSERT_NE(bot, nullptr);
	// The raid's seed picks the spawn points: the bot is put on the map's second one, in the open.
	const auto* map = platform::core::EngineObject::FindObjectOfType<Zarnok::MapManager>();
	ASSERT_NE(map, nullptr);
	bot->GetTransform().SetPosition(map->GetSpawn(1).GetTransform().Position());
	app->StepFor(0.2);
	const Vector3 botPlace = bot->GetTransform().Position();
	hero->MovementController()->Warp(botPlace - Vector3(4.5f, 0.0f, 0.0f));
	app->StepFor(0.5);
	const Vector3 feet = hero->GetTransform().Position();
	ASSERT_LT((feet - (botPlace - Vector3(4.5f, 0.0f, 0.0f))).Magnitude(), 1.0f) << "the hero stands there";
	EXPECT_FALSE(fog.IsHidden(*bot)) << "seen in the open";
	Vector3 towardsBot = botPlace - feet;
	towardsBot = towardsBot.Normalized();
	const Vector3 wallAt = feet + towardsBot * 1.2f;
	auto material = std::make_shared<platform::render::Material>(*platform::render::Shader::Find("Zarnok/Unlit"));
	material->SetColor("_Color", platform::math::Color(0.55f, 0.2f, 0.65f, 1.0f));
	platform::core::SceneObject& wall = platform::core::SceneObject::Create("TestWall");
	wall.GetTransform().SetPosition(wallAt + Vector3(0.0f, 0.75f, 0.0f));
	wall.GetTransform().SetRotation(platform::math::Quaternion::LookRotation(towardsBot, Vector3::Up()));
	wall.GetTransform().SetLocalScale({6.0f, 1.5f, 0.3f});
	wall.AddComponent<platform::physics::BoxCollider>();
	wall.AddComponent<platform::render::MeshFilter>().SetSharedMesh(platform::render::MeshPrimitives::Box());
	wall.AddComponent<platform::render::MeshRenderer>().SetSharedMaterial(material);
	app->StepFor(1.5);

	ASSERT_LT((bot->GetTransform().Position() - botPlace).Magnitude(), 0.3f) << "the bot stays";
	const Vector3 botBody = bot->GetTransform().Position() + Vector3(0.0f, 1.0f, 0.0f);
	EXPECT_TRUE(fog.IsHidden(*bot)) << "the wall blocks the hero's eyes";
	EXPECT_FALSE(bot->Visuals->GetComponent<Zarnok::UnitMeshController>()->IsRendered());
	Keep("zarnok-raid-fog-hidden.png");
	ASSERT_NE(shot, nullptr);
	ExpectHeroDrawn(*camera, *hero);
	const Color32 hiddenBot = Fixture::PixelAt(*shot, *camera, botBody);
	EXPECT_FALSE(hiddenBot.b > hiddenBot.r + 50) << "no bot is drawn behind the wall";
	const Color32 wallPixel = Fixture::PixelAt(*shot, *camera, wallAt + Vector3(0.0f, 1.0f, 0.0f));
	EXPECT_GT(wallPixel.r, 100) << "the wall";
	EXPECT_GT(wallPixel.b, wallPixel.g + 60) << "the wall is purple";

	// The hero stands: its steps are heard 1.5 m away, and the ring's white frame lies there on the ground.
	const Zarnok::UnitNoiseringController& ring = revealed->Noisering();
	EXPECT_NEAR(ring.NoiseRange(), 1.5f, 0.05f);
	const Color32 frame = Fixture::PixelAt(*shot, *camera, feet + Vector3(0.0f, 0.05f, -ring.NoiseRange()));
	EXPECT_GT(frame.r, 170) << "the ring's frame";
	EXPECT_GT(frame.g, 170);
	EXPECT_GT(frame.b, 170) << "white, not the olive floor";
	const Color32 outside = Fixture::PixelAt(*shot, *camera, feet + Vector3(0.0f, 0.0f, -2.2f));
	EXPECT_GT(outside.g, outside.b + 20) << "the olive floor outside the ring";

	// The hidden bot runs along behind the wall: heard within its 10 m, it leaves footprints, left and right in turn.
	Zarnok::UnitMovementController& botMovement = *bot->MovementController();
	botMovement.SetCurrentSpeed(botMovement.RunMaxSpeed());
	const Zarnok::NoiseManager::Footprints& feetPrints = join->Senses()->Noise().FootprintsOf(bot->factionTag);
	ASSERT_NE(feetPrints[0], nullptr) << "the shipped footprint particles";
	ASSERT_NE(feetPrints[1], nullptr);
	for (int frame = 0; frame < 10; ++frame)
	{
		bot->GetTransform().SetPosition(bot->GetTransform().Position() + Vector3(0.0f, 0.0f, 0.25f));
		app->Step();
	}
	app->Step();
	EXPECT_TRUE(fog.IsHidden(*bot)) << "still behind the wall";
	ASSERT_GE(feetPrints[0]->ParticleCount(), 2);
	ASSERT_GE(feetPrints[1]->ParticleCount(), 2);
	Keep("zarnok-raid-footprints.png");
	const Vector3 firstFoot = feetPrints[0]->GetParticles()[1].Position;
	const Vector3 secondFoot = feetPrints[1]->GetParticles()[1].Position;
	EXPECT_GT(firstFoot.x, secondFoot.x) << "heading +z, the feet lie either side of the path";
	for (const Vector3 print : {firstFoot, secondFoot})
	{
		const Color32 pixel = Fixture::PixelAt(*shot, *camera, print);
		EXPECT_LT(pixel.g, 90) << "a dark footprint on the floor";
		EXPECT_LT(pixel.r, 90);
	}
	const Color32 besidePrints = Fixture::PixelAt(*shot, *camera, firstFoot + Vector3(0.8f, 0.0f, 0.0f));
	EXPECT_GT(besidePrints.g, besidePrints.b + 20) << "the olive floor beside the footprints";

	// The wall gone, the eyes reach the bot again and it is drawn.
	platform::core::EngineObject::Destroy(wall);
	app->StepFor(0.5);
	EXPECT_FALSE(fog.IsHidden(*bot));
	Keep("zarnok-raid-fog-shown.png");
	const Color32 shownBot =
		Fixture::PixelAt(*shot, *camera, bot->GetTransform().Position() + Vector3(0.0f, 1.0f, 0.0f));
	EXPECT_GT(shownBot.b, shownBot.r + 50) << "the bot's blue capsule";
}

} // namespace
