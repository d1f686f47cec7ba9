// The client on its shipped data and embedded room, drawn by the OpenGL renderer: a new player's tutorial raid, where
// the camera follows the hero and a held movement key walks it, then a first raid with bots filling the room, where
// the fog of war hides a bot behind a wall and the noise ring lies around the hero, and a bush hides a bot from a hero
// outside it; a stash the fog hides until the hero comes near opens its lid once inspected, and a dropped item's
// bag shows where the hero stands.
#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/BotController.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitHearing.h"
#include "match/ai/effects/AttachedParticleEffect.h"
#include "match/ai/fog/FogOfWarHideable.h"
#include "match/ai/fog/FogOfWarManager.h"
#include "match/ai/fog/LootableFogOfWar.h"
#include "match/ai/fog/RaidSenses.h"
#include "match/ai/fog/RevealedUnitController.h"
#include "match/ai/noise/EnvironmentManager.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/UnitNoiseringController.h"
#include "match/combat/control/CameraManager.h"
#include "match/combat/control/FocusController.h"
#include "match/combat/control/RaidPlayerSide.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/combat/weapons/WeaponView.h"
#include "match/net/NetworkManager.h"
#include "match/world/BagsManager.h"
#include "match/world/Bush.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/HideableObjectsController.h"
#include "match/world/LootContainersManager.h"
#include "match/world/LootSensor.h"
#include "match/world/Lootable.h"
#include "match/world/MapManager.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/NetworkEntity.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageController.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "match/world/UnitStorages.h"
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
#include "platform/render/Disc.h"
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
#include "tests/shell/raid/gl/RaidGlTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

/// The lit grey of a bot's body.
bool IsBotGrey(Color32 pixel)
{
	return std::abs(pixel.r - pixel.b) < 30 && std::abs(pixel.g - pixel.b) < 30 && pixel.g > 90;
}

class RaidScreenshotTest : public Fixture::RaidGlTest
{
protected:
	struct RaidView
	{
		Zarnok::Unit* hero = nullptr;
		const platform::render::Camera* camera = nullptr;
		const Zarnok::GameplaySceneJoin* join = nullptr;
	};

	/// A new player's tutorial raid, then a first raid with bots; view gets its hero, the hero camera following it
	/// and the scene's join with its senses.
	void EnterRaidFromTheTutorial(RaidView& view)
	{
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		ASSERT_TRUE(WaitForRaid(1, 3000)) << "the tutorial raid";
		EnterRaidWithBots();
		view.hero = LocalHero();
		ASSERT_NE(view.hero, nullptr);
		view.camera = FollowingCamera(*view.hero);
		ASSERT_NE(view.camera, nullptr);
		view.join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
		ASSERT_NE(view.join, nullptr);
		ASSERT_NE(view.join->Senses(), nullptr);
	}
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
	ASSERT_TRUE(WaitForRaid(static_cast<size_t>(Zarnok::PlayersManager::MaxParticipants), 3000))
		<< "the hero and five bots";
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
			EXPECT_NE(unit->Object().GetComponentInChildren<Zarnok::UnitAiBehaviour>(), nullptr)
				<< "mob " << unit->ViewId();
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

	// The shot's noise sweeps out from the hero as a thin ring: the floor inside it and the screen stay clear.
	const auto* join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
	ASSERT_NE(join, nullptr);
	ASSERT_NE(join->Senses(), nullptr);
	const std::vector<platform::render::Disc*>& waves = join->Senses()->Noise().Waves();
	ASSERT_FALSE(waves.empty()) << "the shot's noise draws a wave";
	const platform::render::Disc& wave = *waves.front();
	const auto orangeShare = [this]
	{
		int count = 0;
		for (int y = 0; y < Height; ++y)
		{
			for (int x = 0; x < Width; ++x)
			{
				const Color32 pixel = shot->GetPixel(x, y);
				count += pixel.r > pixel.g + 40 && pixel.r > pixel.b + 60 ? 1 : 0;
			}
		}
		return static_cast<float>(count) / static_cast<float>(Width * Height);
	};
	int ringsSeen = 0;
	while (!waves.empty() && waves.front() == &wave && wave.Radius() < 7.0f)
	{
		if (wave.Radius() > 2.5f)
		{
			const Vector3 centre = wave.GetTransform().Position();
			const Color32 ring = Fixture::PixelAt(*shot, *camera, centre - Vector3(wave.Radius(), 0.0f, 0.0f));
			EXPECT_GT(ring.r, ring.g + 20) << "the ring's orange at radius " << wave.Radius();
			const Color32 inside = Fixture::PixelAt(*shot, *camera, centre - Vector3(wave.Radius() / 2.0f, 0.5f, 0.0f));
			EXPECT_GT(inside.g, inside.r) << "the olive floor inside the ring at radius " << wave.Radius();
			EXPECT_LT(orangeShare(), 0.1f) << "no disc floods the screen at radius " << wave.Radius();
			++ringsSeen;
			if (ringsSeen == 1)
			{
				Keep("zarnok-raid-shot-wave.png");
			}
		}
		app->Step();
	}
	EXPECT_GT(ringsSeen, 0) << "the ring was drawn while it crossed the screen";
}

TEST_F(RaidScreenshotTest, TheFogHidesABotBehindAWallAndTheNoiseRingLiesAroundTheHero)
{
	RaidView raid;
	ASSERT_NO_FATAL_FAILURE(EnterRaidFromTheTutorial(raid));
	Zarnok::Unit* hero = raid.hero;
	const platform::render::Camera* camera = raid.camera;
	const Zarnok::GameplaySceneJoin* join = raid.join;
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
	StopEveryUnitBut(*hero);
	Zarnok::Unit* bot = FirstOther(*hero, Zarnok::Unit::UnitAssignmentType::BotPlayer);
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
	EXPECT_FALSE(IsBotGrey(hiddenBot)) << "no bot is drawn behind the wall";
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
	EXPECT_TRUE(IsBotGrey(shownBot)) << "the bot's grey capsule";
}

/// A bot standing in a bush is hidden from a hero outside it and cannot be focused there; the hero stepping into the
/// same bush sees it and may focus it, and stepping out hides it again.
TEST_F(RaidScreenshotTest, ABushHidesABotFromAHeroOutsideAndShowsItToAHeroInside)
{
	RaidView raid;
	ASSERT_NO_FATAL_FAILURE(EnterRaidFromTheTutorial(raid));
	Zarnok::Unit* hero = raid.hero;
	const platform::render::Camera* camera = raid.camera;
	const Zarnok::GameplaySceneJoin* join = raid.join;
	const Zarnok::FogOfWarManager& fog = join->Senses()->Fog();
	const auto* focus = hero->Object().GetComponentInChildren<Zarnok::FocusController>();
	ASSERT_NE(focus, nullptr) << "the hero aims with its focus";
	StopEveryUnitBut(*hero);
	Zarnok::Unit* bot = FirstOther(*hero, Zarnok::Unit::UnitAssignmentType::BotPlayer);
	ASSERT_NE(bot, nullptr);
	const auto bushes = platform::core::EngineObject::FindObjectsOfType<Zarnok::Bush>();
	ASSERT_FALSE(bushes.empty()) << "the map has bushes";
	const Zarnok::Bush& bush = *bushes.front();
	const Vector3 centre = Vector3::Scale(bush.GetTransform().Position(), {1.0f, 0.0f, 1.0f});
	const auto& mesh = *bot->Visuals->GetComponent<Zarnok::UnitMeshController>();

	// The bot stands still where it is put; the hero walks there on the navigation mesh.
	const auto placeBot = [bot](Vector3 at)
	{
		bot->GetTransform().SetPosition(at);
		bot->position = at;
	};
	const auto placeHero = [this, hero](Vector3 at)
	{
		hero->MovementController()->Warp(at);
		app->StepFor(0.6);
		return (Vector3::Scale(hero->GetTransform().Position(), {1.0f, 0.0f, 1.0f}) - at).Magnitude() < 0.3f;
	};
	// Above the leaves (1.2 m high): the top of the bot's capsule when it is drawn.
	const auto botTopPixel = [&]
	{ return Fixture::PixelAt(*shot, *camera, bot->position + Vector3(0.0f, 1.6f, 0.0f)); };
	// The hero stands 4 m north of the bush (clear of the wall south of it) and aims back south, towards it; the
	// other units, wherever the room's seed spawned them, stand far behind it, out of the focus's reach.
	input->QueueEvent(platform::input::KeyEvent{platform::input::Key::DownArrow, true});
	const Vector3 outside = centre + Vector3(0.0f, 0.0f, 4.0f);
	for (Zarnok::Unit* other : platform::core::EngineObject::FindObjectsOfType<Zarnok::Unit>())
	{
		if (other != hero && other != bot)
		{
			other->GetTransform().SetPosition(outside + Vector3(0.0f, 0.0f, 40.0f));
			other->position = other->GetTransform().Position();
		}
	}
	ASSERT_TRUE(placeHero(outside));

	// Beside the hero, 80 degrees off its facing and 4 m away: outside the 120-degree cone, inside the shipped 5 m
	// vision circle, so the focus takes it.
	placeBot(outside + Vector3(4.0f, 0.0f, -0.7f));
	app->StepFor(0.6);
	EXPECT_FALSE(fog.IsHidden(*bot)) << "seen by the circle eye";
	EXPECT_EQ(focus->Target(), bot) << "focused inside the vision circle";

	// In the open beside the bush, the bot is seen, drawn and focused.
	placeBot(centre + Vector3(3.0f, 0.0f, 2.0f));
	app->StepFor(0.6);
	EXPECT_FALSE(bot->isInBush);
	EXPECT_FALSE(fog.IsHidden(*bot)) << "seen in the open";
	EXPECT_TRUE(mesh.IsRendered());
	EXPECT_EQ(focus->Target(), bot) << "the bot in the open is focused";
	Keep("zarnok-raid-bush-open.png");
	ASSERT_NE(shot, nullptr);
	const Color32 open = botTopPixel();
	EXPECT_TRUE(IsBotGrey(open)) << "the bot's grey capsule in the open";

	// In the bush, with the hero outside: hidden, not drawn, not focused.
	placeBot(centre);
	app->StepFor(1.5);
	ASSERT_TRUE(bot->isInBush) << "the bush heard the bot come in";
	EXPECT_EQ(bot->currentBush, &bush);
	EXPECT_FALSE(bot->localPlayerInTheSameBush);
	EXPECT_FALSE(bot->CanBeFocused());
	EXPECT_FALSE(mesh.IsRendered()) << "hidden in the bush";
	ASSERT_NE(fog.HideableOf(*bot), nullptr);
	EXPECT_FALSE(fog.HideableOf(*bot)->Enabled()) << "the bush rule, not the fog, hides it";
	EXPECT_NE(focus->Target(), bot) << "a unit in a bush is not focused from outside it";
	Keep("zarnok-raid-bush-outside.png");
	ASSERT_NE(shot, nullptr);
	ExpectHeroDrawn(*camera, *hero);
	const Color32 hidden = botTopPixel();
	EXPECT_FALSE(IsBotGrey(hidden)) << "no bot drawn in the bush";
	const Color32 leaves = Fixture::PixelAt(*shot, *camera, centre + Vector3(-1.5f, 1.2f, 0.5f));
	EXPECT_GT(leaves.g, leaves.r + 15) << "the bush's green leaves";
	EXPECT_GT(leaves.g, leaves.b + 15);

	// The hero steps into the same bush: the bot is drawn and may be focused.
	ASSERT_TRUE(placeHero(centre - Vector3(1.3f, 0.0f, 0.0f)));
	placeBot(centre + Vector3(1.3f, 0.0f, 0.0f));
	app->StepFor(0.6);
	ASSERT_TRUE(hero->isInBush);
	EXPECT_TRUE(bot->localPlayerInTheSameBush);
	EXPECT_TRUE(bot->CanBeFocused());
	EXPECT_TRUE(mesh.IsRendered()) << "shown to a hero in the same bush";
	Keep("zarnok-raid-bush-inside.png");
	ASSERT_NE(shot, nullptr);
	const Color32 shown = botTopPixel();
	EXPECT_TRUE(IsBotGrey(shown)) << "the bot's grey capsule in the bush";

	// The bot steps out into the open and the fog decides again.
	placeBot(centre + Vector3(3.0f, 0.0f, 2.0f));
	app->StepFor(0.6);
	EXPECT_FALSE(bot->isInBush);
	EXPECT_TRUE(fog.HideableOf(*bot)->Enabled());
	EXPECT_FALSE(fog.IsHidden(*bot)) << "the hero's eyes reach it";
	EXPECT_TRUE(mesh.IsRendered());
	placeBot(centre + Vector3(1.3f, 0.0f, 0.0f));
	app->StepFor(0.6);
	ASSERT_TRUE(bot->isInBush);
	EXPECT_TRUE(mesh.IsRendered()) << "back beside the hero in the bush";

	// Out of the bush again: hidden again.
	ASSERT_TRUE(placeHero(outside));
	EXPECT_FALSE(hero->isInBush);
	EXPECT_FALSE(bot->localPlayerInTheSameBush);
	EXPECT_FALSE(mesh.IsRendered());
	EXPECT_NE(focus->Target(), bot);
	input->QueueEvent(platform::input::KeyEvent{platform::input::Key::DownArrow, false});
}

/// In the tutorial raid a far stash is hidden by the fog; the hero walks up to it, it shows, the hero inspects it
/// and its lid opens. An item the hero then drops away from the stash lies in a bag the hero sees.
TEST_F(RaidScreenshotTest, AStashOpensItsLidOnceInspectedAndADroppedItemsBagIsSeen)
{
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	ASSERT_TRUE(WaitForRaid(1, 3000)) << "the tutorial raid";
	app->StepFor(0.5);
	Zarnok::Unit* hero = LocalHero();
	ASSERT_NE(hero, nullptr);
	const platform::render::Camera* camera = FollowingCamera(*hero);
	ASSERT_NE(camera, nullptr);
	const auto* containers = platform::core::EngineObject::FindObjectOfType<Zarnok::LootContainersManager>();
	ASSERT_NE(containers, nullptr);
	Zarnok::Lootable* stash = nullptr;
	for (Zarnok::Lootable* container : containers->Lootables())
	{
		const float distance = Vector3::Distance(container->GetTransform().Position(), hero->GetTransform().Position());
		stash = container->isStash && distance > 20.0f ? container : stash;
	}
	ASSERT_NE(stash, nullptr) << "a stash out of the hero's sight";
	const auto* fog = stash->GetComponent<Zarnok::LootableFogOfWar>();
	ASSERT_NE(fog, nullptr) << "the stash lies under the fog of war";
	ASSERT_NE(fog->Hideable(), nullptr);
	EXPECT_TRUE(fog->Hideable()->IsHidden());
	const auto* meshes = stash->Object().GetComponentInChildren<Zarnok::StashMeshController>();
	ASSERT_NE(meshes, nullptr);
	ASSERT_EQ(meshes->hideableObjects.size(), 2u) << "the crate and its lid";
	for (const auto& object : meshes->hideableObjects)
	{
		EXPECT_FALSE(object->ActiveSelf()) << object->Name() << " is hidden while no eye reached the stash";
	}

	// The hero steps up to the stash from the east: the stash shows with its lid shut.
	const Vector3 crate = stash->GetTransform().Position();
	hero->MovementController()->Warp(crate + Vector3(1.1f, 0.0f, 0.0f));
	app->StepFor(1.0);
	ASSERT_NE(stash->LocalInspectionState(), Zarnok::Lootable::InspectionState::Inspected) << "inspection takes time";
	EXPECT_FALSE(fog->Hideable()->Enabled()) << "once seen, the stash stays visible";
	for (const auto& object : meshes->hideableObjects)
	{
		EXPECT_TRUE(object->ActiveSelf()) << object->Name() << " shows once seen";
	}
	// Differences of hue, whatever the light: the shares of red, green and blue, in percent.
	const auto difference = [](Color32 a, Color32 b)
	{
		const float sumA = std::max(1.0f, static_cast<float>(a.r + a.g + a.b));
		const float sumB = std::max(1.0f, static_cast<float>(b.r + b.g + b.b));
		return 100.0f * (std::abs(a.r / sumA - b.r / sumB) + std::abs(a.g / sumA - b.g / sumB) +
		                 std::abs(a.b / sumA - b.b / sumB));
	};
	// Where the open lid stands, above the crate's back edge; the shut lid lies on top of the crate.
	const Vector3 openLid = crate + Vector3(0.0f, 0.87f, 0.45f);
	Keep("zarnok-raid-stash-closed.png");
	ASSERT_NE(shot, nullptr);
	const Color32 shutTop = Fixture::PixelAt(*shot, *camera, crate + Vector3(0.0f, 0.7f, 0.0f));
	const Color32 crateSide = Fixture::PixelAt(*shot, *camera, crate + Vector3(0.0f, 0.3f, -0.3f));
	EXPECT_LT(difference(shutTop, crateSide), 10.0f) << "the shut lid in the crate's colour on top of it";
	EXPECT_GT(difference(Fixture::PixelAt(*shot, *camera, openLid), crateSide), 20.0f) << "no lid stands up while shut";

	ASSERT_TRUE(app->StepUntil(
		[stash] { return stash->GlobalInspectionState() == Zarnok::Lootable::InspectionState::Inspected; }, 600))
		<< "the hero inspects the stash";
	app->StepFor(0.6);
	Keep("zarnok-raid-stash-open.png");
	ASSERT_NE(shot, nullptr);
	EXPECT_LT(difference(Fixture::PixelAt(*shot, *camera, openLid), crateSide), 10.0f)
		<< "the lid stands open above the crate's back edge";

	// Away from the stash the hero drops an item of its equipment: the authority places a bag, seen at once.
	hero->MovementController()->Warp(crate - Vector3(0.0f, 0.0f, 7.0f));
	app->StepFor(0.5);
	auto* bags = platform::core::EngineObject::FindObjectOfType<Zarnok::BagsManager>();
	ASSERT_NE(bags, nullptr);
	Zarnok::StorageController& equipment = *hero->GetComponent<Zarnok::UnitStorages>()->Equipment;
	const std::vector<uint8_t> occupied = equipment.GetOcupiedIndexes();
	ASSERT_FALSE(occupied.empty()) << "the hero carries equipment";
	bags->TryDropItemVoluntarily(equipment, occupied.back());
	Zarnok::Lootable* bag = nullptr;
	ASSERT_TRUE(app->StepUntil(
		[&]
		{
			for (Zarnok::Lootable* container : containers->Lootables())
			{
				bag = !container->isStash ? container : bag;
			}
			return bag != nullptr;
		},
		300))
		<< "the bag is placed";
	app->StepFor(0.5);
	// The hero steps off the bag; seen once, it stays shown.
	hero->MovementController()->Warp(bag->GetTransform().Position() - Vector3(1.5f, 0.0f, 0.0f));
	app->StepFor(1.0);
	const auto* bagFog = bag->GetComponent<Zarnok::LootableFogOfWar>();
	ASSERT_NE(bagFog, nullptr) << "bags lie under the fog of war too";
	EXPECT_FALSE(bagFog->Hideable()->Enabled()) << "seen where the hero stands";
	const auto* bagMeshes = bag->Object().GetComponentInChildren<Zarnok::BagMeshController>();
	ASSERT_NE(bagMeshes, nullptr);
	ASSERT_FALSE(bagMeshes->hideableObjects.empty());
	for (const auto& object : bagMeshes->hideableObjects)
	{
		EXPECT_TRUE(object->ActiveSelf()) << object->Name();
	}
	Keep("zarnok-raid-bag.png");
	ASSERT_NE(shot, nullptr);
	const Color32 sack = Fixture::PixelAt(*shot, *camera, bag->GetTransform().Position() + Vector3(0.0f, 0.3f, 0.0f));
	EXPECT_GT(sack.r, sack.b + 25) << "the bag's brown sack";
	EXPECT_LT(sack.g, sack.r) << "brown, not the olive floor";
}

} // namespace
