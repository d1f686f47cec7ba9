/*
 * Builds a camera with a follow rig, a manager and a hero, and checks the result mostly by
 * projecting world points into the viewport. Setup reads the stored preset choice and applies that
 * preset to the rig and the lens; the camera object stays inactive until a unit is observed,
 * either at Setup or through the event. The setters then change single values of the applied
 * tuning. The rig moves in the app step, so a framing is measured after at least one step.
 */
#include "match/combat/control/CameraManager.h"

#include "match/combat/ISettingsManager.h"
#include "match/world/ILocalUnits.h"
#include "match/world/Unit.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Handle.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "shell/core/ContainerHolder.h"

#include <gtest/gtest.h>

#include <map>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Vector3;
using platform::render::FollowCamera;

// Settings kept in memory, so a test can plant any stored value, valid or not, before Setup reads
// it.
class StoredSettings final : public ISettingsManager
{
public:
	bool HasSetting(SettingType setting) const override { return values.contains(setting); }
	bool SaveSettings() override { return true; }
	std::map<SettingType, Value> values;

protected:
	void ReadSetting(SettingType setting, Value& value) const override
	{
		// A missing entry or one holding another type leaves the caller's value untouched, so a
		// default put there beforehand survives.
		if (const auto found = values.find(setting); found != values.end() && found->second.index() == value.index())
		{
			value = found->second;
		}
	}
	void WriteSetting(SettingType setting, const Value& value) override { values[setting] = value; }
};

// Gives the same unit as controlled and observed; null until a test sets it.
class Observed final : public ILocalUnits
{
public:
	Unit* LocalControlledUnit() const override { return unit; }
	Unit* LocalObservedUnit() const override { return unit; }
	Unit* unit = nullptr;
};

// Damping is zero so that one step brings the camera to its final framing. The offset puts the
// tracked point one metre above the hero: (4, 1, -2) for a hero at (4, 0, -2).
CameraTuningData Preset(float angle, float distance, float screenY)
{
	CameraTuningData data;
	data.Angle = angle;
	data.Distance = distance;
	data.TrackedObjectOffset = {0.0f, 1.0f, 0.0f};
	data.XDamping = data.YDamping = data.ZDamping = 0.0f;
	data.ScreenPosY = screenY;
	data.FOV = 40.0f;
	return data;
}

class CameraManagerTest : public ::testing::Test
{
protected:
	// The manager needs its camera before Setup, so the rig is assigned here. The three presets
	// differ in angle, distance and screen height, so a wrong choice shows up in the checks.
	CameraManagerTest()
	{
		cameraObject.AddComponent<platform::render::Camera>();
		rig = &cameraObject.AddComponent<FollowCamera>();
		manager.heroCamera = rig;
		auto presets = std::make_shared<CameraTuningConfig>();
		presets->_CameraPositions = {Preset(50.0f, 15.0f, 0.5f), Preset(60.0f, 20.0f, 0.4f),
		                             Preset(45.0f, 10.0f, 0.3f)};
		config = presets;
		hero.GetTransform().SetPosition({4.0f, 0.0f, -2.0f});
	}

	~CameraManagerTest() override
	{
		// Before the event it listens to goes.
		if (SceneObject* alive = managerHandle.Get())
		{
			platform::core::EngineObject::DestroyNow(*alive);
		}
	}

	// x and y are fractions of the screen, with 0.5 as the middle; z is the depth in front of the
	// camera.
	Vector3 Viewport(Vector3 world) const
	{
		return cameraObject.GetComponent<platform::render::Camera>()->WorldToViewportPoint(world);
	}

	platform::core::HeadlessApp app;
	SceneObject& cameraObject = SceneObject::Create("HeroCamera");
	FollowCamera* rig = nullptr;
	SceneObject& managerObject = SceneObject::Create("CameraManager");
	CameraManager& manager = managerObject.AddComponent<CameraManager>();
	// The last test destroys the manager itself; the destructor learns of that through this
	// handle.
	platform::core::Handle<SceneObject> managerHandle{managerObject};
	SceneObject& hero = SceneObject::Create("Hero");
	Unit& heroUnit = hero.AddComponent<Unit>();
	Observed observed;
	Event<Unit&> observedChanged;
	StoredSettings settings;
	std::shared_ptr<const CameraTuningConfig> config;
};

TEST_F(CameraManagerTest, TheCameraWaitsForAnObservedUnitThenFramesIt)
{
	// observed.unit is still null, so Setup has nothing to follow.
	manager.Setup(observed, observedChanged, settings, config);
	EXPECT_FALSE(cameraObject.ActiveSelf()) << "no observed unit yet";

	observedChanged.Raise(heroUnit);
	EXPECT_TRUE(cameraObject.ActiveSelf());
	EXPECT_EQ(rig->Follow(), &hero.GetTransform());
	app.Step(0.02);
	const Vector3 tracked = Viewport({4.0f, 1.0f, -2.0f});
	EXPECT_NEAR(tracked.x, 0.5f, 1e-3f);
	EXPECT_NEAR(tracked.y, 0.5f, 1e-3f);
	EXPECT_NEAR(tracked.z, 15.0f, 1e-3f) << "at the preset's distance";

	// The hero walks; without damping the framing follows at once.
	hero.GetTransform().SetPosition({-3.0f, 0.0f, 6.0f});
	app.Step(0.02);
	EXPECT_NEAR(Viewport({-3.0f, 1.0f, 6.0f}).y, 0.5f, 1e-3f);
}

TEST_F(CameraManagerTest, AStoredPresetOutsideTheListFallsBackToTheFirst)
{
	struct Case
	{
		int stored;
		int applied;
	};
	// With three presets the valid indices are 0 to 2: 1 and 2 are applied as stored, while 3, -1
	// and 1000 fall back to 0.
	for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{-1, 0}, Case{1000, 0}})
	{
		settings.values[SettingType::SelectedCameraPreset] = c.stored;
		// Made anew in each pass, so a warning from an earlier case cannot satisfy a later one.
		const platform::core::LogCapture log;
		// Runs five times on one manager, so each Setup has to replace the tuning of the one
		// before.
		manager.Setup(observed, observedChanged, settings, config);
		EXPECT_EQ(manager.TuningData(), config->GetCameraPosition(c.applied)) << "stored " << c.stored;
		EXPECT_EQ(log.Contains(platform::core::LogLevel::Warning, "camera preset"), c.stored != c.applied);
	}
	// The list itself refuses an index equal to its count; the fallback belongs to the manager.
	EXPECT_THROW(config->GetCameraPosition(3), std::out_of_range);
}

TEST_F(CameraManagerTest, APresetSetsTheRigAndTheLensAndTheAngleSliderOnlyPitches)
{
	// With a unit present before Setup, the camera follows it without any event being raised.
	observed.unit = &heroUnit;
	settings.values[SettingType::SelectedCameraPreset] = 2;
	manager.Setup(observed, observedChanged, settings, config);
	EXPECT_FLOAT_EQ(cameraObject.GetComponent<platform::render::Camera>()->FieldOfView(), 40.0f);
	EXPECT_FLOAT_EQ(rig->Framing().cameraDistance, 10.0f);
	EXPECT_FLOAT_EQ(rig->Framing().screenY, 0.3f);
	app.Step(0.02);
	EXPECT_NEAR(Viewport({4.0f, 1.0f, -2.0f}).y, 0.3f, 1e-3f) << "the tracked point at the preset's screen height";

	// The transform is read without a step in between, so the new pitch has to be applied at once.
	manager.SetAngle(70.0f);
	const Vector3 euler = cameraObject.GetTransform().EulerAngles();
	EXPECT_NEAR(euler.x, 70.0f, 1e-3f);
	EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
	EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
	// Changes z alone: the preset's height of 1 stays in the offset.
	manager.SetTrackedObject_Z_Offset(2.0f);
	EXPECT_EQ(manager.TrackedObjectOffset(), Vector3(0.0f, 1.0f, 2.0f));
}

TEST_F(CameraManagerTest, DampingLagsBehindAndShakeWobblesAroundTheFraming)
{
	observed.unit = &heroUnit;
	manager.Setup(observed, observedChanged, settings, config);
	manager.SetXDamping(0.5f);
	// Settles the camera on the hero first, so the lag measured next comes from the 4 m jump along
	// x alone.
	app.Step(0.02);
	hero.GetTransform().SetPosition({8.0f, 0.0f, -2.0f});
	app.Step(0.02);
	const float lagging = Viewport({8.0f, 1.0f, -2.0f}).x;
	EXPECT_GT(lagging, 0.55f) << "the camera has not caught up yet";
	app.StepFor(1.0);
	EXPECT_NEAR(Viewport({8.0f, 1.0f, -2.0f}).x, 0.5f, 1e-3f) << "caught up after twice the damping time";

	manager.SetShakeSettings(0.5f, 2.0f);
	EXPECT_FLOAT_EQ(manager.CameraShakeAmplitude(), 0.5f);
	EXPECT_FLOAT_EQ(manager.CameraShakeFrequency(), 2.0f);
	float largest = 0.0f;
	// The wobble may pass through zero in any one frame, so the largest distance from the unshaken
	// position over 50 steps, one second, is what counts. It may exceed the amplitude of 0.5, but
	// has to stay under 0.75.
	for (int i = 0; i < 50; ++i)
	{
		app.Step(0.02);
		largest = std::max(largest, (cameraObject.GetTransform().Position() - rig->DesiredPosition()).Magnitude());
	}
	EXPECT_GT(largest, 0.1f);
	EXPECT_LT(largest, 0.5f * 1.5f);
	// Zero amplitude has to bring the camera back onto the desired position in the very next step.
	manager.SetShakeSettings(0.0f, 0.0f);
	app.Step(0.02);
	EXPECT_NEAR((cameraObject.GetTransform().Position() - rig->DesiredPosition()).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(CameraManagerTest, TheShippedPresetsLoadAndTheManagerLeavesTheContainer)
{
	platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
	CameraTuningConfig::RegisterTypes();
	const auto shipped = platform::core::ConfigAssets::Load<CameraTuningConfig>(CameraTuningConfig::AssetPath);
	ASSERT_NE(shipped, nullptr);
	// Index 0 is the fallback for a bad stored choice, so an empty list would leave nothing to
	// fall back to.
	ASSERT_GE(shipped->Count(), 1);
	for (const CameraTuningData& preset : shipped->_CameraPositions)
	{
		EXPECT_GT(preset.Distance, 0.0f);
		EXPECT_GT(preset.FOV, 0.0f);
		EXPECT_GT(preset.Angle, 0.0f) << "the camera looks down at the hero";
	}

	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	// The test registers nothing: the manager is in the container before Setup is called.
	EXPECT_EQ(container.Resolve<CameraManager>().get(), &manager);
	manager.Setup(observed, observedChanged, settings, config);
	platform::core::EngineObject::DestroyNow(managerObject);
	EXPECT_FALSE(container.IsRegistred<CameraManager>());
	observedChanged.Raise(heroUnit); // the destroyed manager no longer listens
	// Setup found no unit and left the camera inactive. A manager still listening would have
	// switched it on at the raise above.
	EXPECT_FALSE(cameraObject.ActiveSelf());
}

} // namespace
} // namespace Zarnok
