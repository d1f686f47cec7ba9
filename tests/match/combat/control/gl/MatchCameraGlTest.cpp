/*
 * Loads a shipped map, puts a hero and a bandit on it and checks one rendered frame: where the
 * follow camera places the hero, and the colours of the body, the spread fan and the focus circle.
 * Set-up goes in order: component types and resource root, the scene, the units, then the camera
 * manager, which gets its unit from an ILocalUnits stub and its tuning from the shipped presets.
 * After half a second of frames, points relative to the hero and the bandit are mapped to pixels
 * and compared.
 */
#include "match/ai/noise/EnvironmentManager.h"
#include "match/combat/ISettingsManager.h"
#include "match/combat/SpreadSector.h"
#include "match/combat/control/CameraManager.h"
#include "match/combat/control/PlayerController.h"
#include "match/combat/weapons/WeaponComponentTypes.h"
#include "match/world/ILocalUnits.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitSpawnPoint.h"
#include "match/world/VitalityComponent.h"
#include "match/world/WorldComponentTypes.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenSystem.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Color;
using platform::math::Color32;
using platform::math::Vector3;

constexpr int Width = 640;
constexpr int Height = 360;

// Falls back to the data directory under the working directory when ZARNOK_SOURCE_DIR is not set.
std::filesystem::path DataRoot()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

// Reports every setting as absent and leaves the value passed to a read untouched; a save returns
// true and stores nothing. With no stored choice, the test expects preset 0.
class NoSettings final : public ISettingsManager
{
public:
	bool HasSetting(SettingType) const override { return false; }
	bool SaveSettings() override { return true; }

protected:
	void ReadSetting(SettingType, Value&) const override {}
	void WriteSetting(SettingType, const Value&) override {}
};

class ObservedHero final : public ILocalUnits
{
public:
	Unit* LocalControlledUnit() const override { return hero; }
	Unit* LocalObservedUnit() const override { return hero; }
	Unit* hero = nullptr;
};

/// A unit standing at position with the shipped model of id, its definition's selection radius and full health.
Unit& MakeUnit(const char* name, const char* modelId, Vector3 position)
{
	// Static because each unit keeps a pointer to it; the units made here share the one
	// definition.
	static UnitDef definition;
	definition.SelectionCircleRadius = 0.8f;
	SceneObject& object = SceneObject::Create(name);
	object.GetTransform().SetPosition(position);
	object.AddComponent<UnitMovementController>();
	object.AddComponent<VitalityComponent>();
	Unit& unit = object.AddComponent<Unit>();
	unit.def = &definition;
	// Set besides the transform: the test reads this field to place the bandit and to sample its
	// circle.
	unit.position = position;
	const auto model =
		platform::core::Resources::Load<platform::core::ObjectTemplate>(std::string("Visuals/Units/") + modelId);
	// A model that does not load leaves the unit without a body and does not stop the test here;
	// the pixel check on the hero's body is what would notice.
	if (model != nullptr)
	{
		platform::core::Instantiate(*model, &object.GetTransform(), false);
	}
	return unit;
}

class MatchCameraGlTest : public Fixture::GlRenderSystemTest
{
protected:
	MatchCameraGlTest() : Fixture::GlRenderSystemTest({"zarnok match camera", Width, Height, true, true, false}) {}

	platform::core::HeadlessApp app;
};

/// The hero on a spawn point of a shipped map, seen through the follow camera with the first shipped preset and its
/// spread fan drawn in front of it.
TEST_F(MatchCameraGlTest, TheFollowCameraFramesTheHeroOnTheMap)
{
	RegisterWorldComponentTypes();
	RegisterWeaponComponentTypes();
	Zarnok::RegisterNoiseComponentTypes();
	platform::physics::RegisterPhysicsComponentTypes();
	platform::render::RegisterRenderComponentTypes();
	CameraTuningConfig::RegisterTypes();
	platform::core::Resources::SetRoot(DataRoot());
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	const auto operation =
		platform::core::SceneManager::LoadSceneAsync("Outskirts", platform::core::LoadSceneMode::Single);
	// The load goes on while the app steps; the bound keeps one that never finishes from hanging
	// the test.
	ASSERT_TRUE(app.StepUntil([&operation] { return operation->IsDone(); }, 10));
	ASSERT_TRUE(operation->Succeeded());
	const auto* spawn = platform::core::EngineObject::FindObjectOfType<UnitSpawnPoint>();
	ASSERT_NE(spawn, nullptr);
	// Must come before the hero's camera is created, or the search could find that one and switch
	// it off. A map camera left active could draw to the same screen. A map without a camera gives
	// null and skips the block.
	if (SceneObject* mapCamera =
	        platform::core::EngineObject::FindObjectOfType<platform::render::Camera>()
	            ? &platform::core::EngineObject::FindObjectOfType<platform::render::Camera>()->Object()
	            : nullptr)
	{
		mapCamera->SetActive(false);
	}

	// Named locals, though nothing below refers to them: an unnamed temporary would be gone before
	// the first frame.
	const platform::input::InputSystem input;
	const platform::tween::TweenSystem tweens;
	Unit& hero = MakeUnit("Hero", "player", spawn->GetTransform().Position());
	SceneObject& heroObject = hero.Object();
	// A bandit ahead on the left, where the hero's aim focus picks it.
	std::vector<Unit*> units{&hero, &MakeUnit("Bandit", "bandit", hero.position + Vector3(-3.0f, 0.0f, 3.0f))};
	PlayerController::Parts parts;
	parts.unit = &hero;
	// The controller gets the address of the local list, so the list has to outlive the frames
	// stepped below. Index 0 is the hero, 1 the bandit.
	parts.units = &units;
	parts.focusConfiguration = {60.0f, 0.0f, 1.0f, 0.0f};
	heroObject.AddComponent<PlayerController>().Setup(std::move(parts));
	SpreadSector& sector = SpreadSector::CreateUnder(heroObject, heroObject.GetTransform());
	// A fan of 40 degrees and 5 m: the sample 3.5 m ahead falls inside it, the one 3.5 m to the
	// side lies 90 degrees off.
	sector.SetAngle(40.0f);
	sector.SetDistanceNow(5.0f);
	sector.Enable(true);
	sector.SetAttackColorCof(1.0f);

	SceneObject& cameraObject = SceneObject::Create("HeroCamera");
	platform::render::Camera& camera = cameraObject.AddComponent<platform::render::Camera>();
	camera.SetClearFlags(platform::render::CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(Color::Black());
	SceneObject& managerObject = SceneObject::Create("CameraManager");
	CameraManager& manager = managerObject.AddComponent<CameraManager>();
	manager.heroCamera = &cameraObject.AddComponent<platform::render::FollowCamera>();
	ObservedHero observed;
	observed.hero = &hero;
	// Never raised here, so the manager has to get the hero from observed and not from a change
	// event.
	Event<Unit&> observedChanged;
	const NoSettings settings;
	const auto presets = platform::core::ConfigAssets::Load<CameraTuningConfig>(CameraTuningConfig::AssetPath);
	ASSERT_NE(presets, nullptr);
	manager.Setup(observed, observedChanged, settings, presets);
	const CameraTuningData& preset = presets->GetCameraPosition(0);
	app.StepFor(0.5);

	const std::shared_ptr<platform::render::Texture2D> image = Fixture::ReadScreenColor(*system);
	const std::vector<uint8_t> png = image->EncodeToPNG();
	std::ofstream(std::filesystem::temp_directory_path() / "zarnok_match_camera.png", std::ios::binary)
		.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

	const Vector3 heroAt = heroObject.GetTransform().Position();
	const Vector3 tracked = heroAt + preset.TrackedObjectOffset;
	const Vector3 framed = camera.WorldToViewportPoint(tracked);
	// On this screen of 640 by 360, a tolerance of 0.01 is 6.4 pixels across and 3.6 pixels in
	// height.
	EXPECT_NEAR(framed.x, 0.5f, 0.01f) << "the hero at the framing point";
	EXPECT_NEAR(framed.y, preset.ScreenPosY, 0.01f);

	// The player model is blue; its body stands at the tracked point's height above the hero's feet.
	const Color32 body = Fixture::PixelAt(*image, camera, heroAt + Vector3(0.0f, 0.8f, 0.0f));
	EXPECT_GT(body.b, 90) << "the hero's body";
	EXPECT_GT(body.b, body.r + 30);
	const Color32 fan = Fixture::PixelAt(*image, camera, heroAt + Vector3(0.0f, 0.05f, 3.5f));
	EXPECT_GT(fan.r, 150) << "the spread fan in front of the hero";
	EXPECT_GT(fan.r, fan.g + 60);
	const Color32 beside = Fixture::PixelAt(*image, camera, heroAt + Vector3(3.5f, 0.05f, 0.0f));
	EXPECT_LT(beside.r, fan.r - 60) << "no fan beside the hero";

	// The focus circle around the bandit: its red border ring just inside the radius, the body inside it.
	const Vector3 bandit = units[1]->position;
	const float radius = units[1]->CircleWidgetRadius();
	// The two samples below lie at the radius and 0.6 m beyond it; with a radius of 0 the first
	// would fall on the bandit's own centre.
	ASSERT_GT(radius, 0.0f);
	const Color32 ring = Fixture::PixelAt(*image, camera, bandit + Vector3(0.0f, 0.06f, -radius));
	EXPECT_GT(ring.r, 150) << "the focus border";
	EXPECT_LT(ring.g, 90);
	const Color32 ground = Fixture::PixelAt(*image, camera, bandit + Vector3(0.0f, 0.06f, -radius - 0.6f));
	EXPECT_LT(ground.r, ring.r - 60) << "no circle outside the radius";
	// The manager was set up with references to locals of this test, while the app belongs to the
	// fixture and outlives them. Clearing the event and destroying the manager here, while those
	// locals still exist, keeps the teardown from reaching them through it.
	observedChanged.Clear();
	platform::core::EngineObject::DestroyNow(managerObject);
}

} // namespace
} // namespace Zarnok
