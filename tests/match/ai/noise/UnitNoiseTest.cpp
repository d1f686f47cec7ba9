/*
 * Checks the noise of footsteps, the footprints that hidden units leave, and the ring that shows a
 * unit's noise range. Walkers are units with a step controller: a test moves them by setting the
 * position, and each frame the controller turns the distance covered into steps and reports them
 * to the noise manager. The derived fixture adds a listener and particle systems, so the same
 * steps can also be checked as prints on the ground. The ring is tested both alone, with given
 * ranges and times, and bound to a walker.
 */
#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/NoiseSettings.h"
#include "match/ai/noise/NoiseSurface.h"
#include "match/ai/noise/UnitNoiseController.h"
#include "match/ai/noise/UnitNoiseringController.h"
#include "match/world/ILocalUnits.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Disc.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Zarnok;
using platform::core::SceneObject;
using platform::math::Vector3;
using ZarnokProtocol::FactionTags;

class UnitNoiseTest : public ::testing::Test
{
protected:
	// The manager is created from a scene object, which works because the app is declared before
	// it and is therefore already running.
	UnitNoiseTest() : manager(SceneObject::Create("Noise").AddComponent<NoiseManager>())
	{
		// A walker that is moved by position alone has no movement speed, so most tests use the
		// low end of the curve: 0.2 x 30 = 6 m.
		settings.footstepsRange = 30.0f;
		// Standing units are heard at a fifth of the range.
		settings.footstepsSpeedCurve = platform::core::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
		NoiseSettings steps;
		steps.type = NoiseType::Steps;
		NoiseSettings scream;
		scream.type = NoiseType::MonsterScream;
		settings.settingsList = {steps, scream};
		settings.Initialize();
		NoiseManager::Dependencies services;
		services.Settings = &settings;
		manager.Initialize(std::move(services));
		heardHandler = manager.OnNoise.AddCallable([this](const NoiseSourceData& noise) { heard.push_back(noise); });
	}

	// The walker starts at the origin. Tests that place it elsewhere have to account for the
	// distance of that move.
	Unit& MakeWalker(FactionTags faction)
	{
		SceneObject& object = SceneObject::Create("Walker");
		Unit& unit = object.AddComponent<Unit>();
		unit.factionTag = faction;
		UnitNoiseController& steps = object.AddComponent<UnitNoiseController>();
		steps.Setup(unit, manager);
		return unit;
	}

	void MakeSurface(Vector3 at, float factor)
	{
		SceneObject& object = SceneObject::Create("Floor");
		object.GetTransform().SetPosition(at);
		// The surface needs a collider to be found under a unit. The factor belongs to the
		// component beside it.
		object.AddComponent<platform::physics::BoxCollider>();
		object.AddComponent<NoiseSurface>().factor = factor;
	}

	platform::core::HeadlessApp app;
	NoiseSettingsContainer settings;
	NoiseManager& manager;
	std::vector<NoiseSourceData> heard;
	Event<const NoiseSourceData&>::Handler heardHandler;
};

TEST_F(UnitNoiseTest, ALongFrameMakesOneStepAndTheRemainderCountsTowardsTheNext)
{
	Unit& walker = MakeWalker(FactionTags::Stalkers);
	// A step is 0.5 m long, so 0.65 m gives one step and carries 0.15 m over.
	walker.GetTransform().SetPosition({0.65f, 0, 0});
	app.Step();
	ASSERT_EQ(heard.size(), 1u) << "1.3 step lengths in one frame: one step";
	EXPECT_EQ(heard[0].type, NoiseType::Steps);
	EXPECT_EQ(heard[0].unit, &walker);
	EXPECT_EQ(heard[0].hearingWeight, 1);
	EXPECT_EQ(heard[0].sourceFaction, FactionTags::Stalkers);
	EXPECT_FLOAT_EQ(heard[0].position.x, 0.65f);
	walker.GetTransform().SetPosition({0.95f, 0, 0});
	app.Step();
	EXPECT_EQ(heard.size(), 1u) << "0.15 + 0.3 is not a step yet";
	// The carried distance was 0.45 m, and 0.06 m more brings it to 0.51 m, just over a step.
	walker.GetTransform().SetPosition({1.01f, 0, 0});
	app.Step();
	EXPECT_EQ(heard.size(), 2u) << "the carried 0.15 completes the second step";
	app.Step();
	EXPECT_EQ(heard.size(), 2u) << "standing still makes no step";
}

TEST_F(UnitNoiseTest, RangeFollowsSpeedAndTheLoudestSurfaceWhileAMutantIsAlwaysHeardInFull)
{
	Unit& walker = MakeWalker(FactionTags::Stalkers);
	const UnitNoiseController& steps = *walker.GetComponent<UnitNoiseController>();
	EXPECT_FLOAT_EQ(steps.GetSurfaceFactor(), NoiseSurface::DefaultFactor) << "bare ground";
	// Speed share times base range, and bare ground leaves the product unscaled.
	EXPECT_FLOAT_EQ(steps.GetNoiseRange(), 0.2f * 30.0f);
	MakeSurface({0, 0, 0}, 0.5f);
	EXPECT_FLOAT_EQ(steps.GetSurfaceFactor(), 0.5f);
	// The two floors overlap where the walker stands. The result follows the larger factor,
	// neither their product nor the one added last, giving 6 x 0.8 = 4.8 m.
	MakeSurface({0.2f, 0, 0}, 0.8f);
	EXPECT_FLOAT_EQ(steps.GetSurfaceFactor(), 0.8f) << "on overlapping surfaces the loudest wins";
	EXPECT_FLOAT_EQ(steps.GetNoiseRange(), 0.2f * 30.0f * 0.8f);

	// The mutant stands on the same two floors with the same zero speed, so neither the speed
	// curve nor the surface reduces its range.
	Unit& mutant = MakeWalker(FactionTags::Mutants);
	EXPECT_FLOAT_EQ(mutant.GetComponent<UnitNoiseController>()->GetNoiseRange(), 30.0f) << "even when it creeps";
}

/// The local player's units: the listener is the observed one.
class ListenerUnits final : public ILocalUnits
{
public:
	Unit* observed = nullptr;
	Unit* LocalControlledUnit() const override { return observed; }
	Unit* LocalObservedUnit() const override { return observed; }
};

/// Walkers heard by a listener at the origin, with the shared footprint systems of boots and of mutants.
class FootprintsTest : public UnitNoiseTest
{
protected:
	FootprintsTest()
	{
		listener.observed = &SceneObject::Create("Listener").AddComponent<Unit>();
		// The base fixture has already initialized the manager without local units. A second call
		// replaces its services, while the recording handler added earlier keeps working.
		NoiseManager::Dependencies services;
		services.Settings = &settings;
		services.LocalUnits = &listener;
		for (auto* feet : {&services.BootFootprints, &services.MonsterFootprints})
		{
			// The loop variable refers to the pointer inside the array, so the assignment fills
			// the services and not a copy.
			for (platform::anim::ParticleSystem*& foot : *feet)
			{
				foot = &SceneObject::Create("Foot").AddComponent<platform::anim::ParticleSystem>();
				foot->rateOverTime = 0.0f; // only the steps emit
				foot->startSpeed = 0.0f;
			}
		}
		// Copied before the services are moved into the manager, so the tests can read the
		// particle counts later.
		boots = services.BootFootprints;
		monster = services.MonsterFootprints;
		manager.Initialize(std::move(services));
	}

	/// A walker at at whose model (no renderers) fades with a mesh controller.
	Unit& MakeModelWalker(FactionTags faction, Vector3 at)
	{
		Unit& walker = MakeWalker(faction);
		walker.GetTransform().SetPosition(at);
		// Setup is repeated after the placement so that the jump from the origin does not count as
		// distance walked.
		walker.GetComponent<UnitNoiseController>()->Setup(walker, manager);
		walker.Visuals = &SceneObject::Create("Model", &walker.Object());
		walker.Visuals->AddComponent<UnitMeshController>();
		return walker;
	}

	/// Walks walker by delta, one step a frame.
	void StepBy(Unit& walker, Vector3 delta, int steps)
	{
		// With a delta of 0.5 m, the length of a step, each frame completes exactly one step.
		for (int i = 0; i < steps; ++i)
		{
			walker.GetTransform().SetPosition(walker.GetTransform().Position() + delta);
			app.Step();
		}
	}

	// Index 0 holds the left foot and index 1 the right.
	static int Count(const NoiseManager::Footprints& feet)
	{
		return feet[0]->ParticleCount() + feet[1]->ParticleCount();
	}

	ListenerUnits listener;
	NoiseManager::Footprints boots{};
	NoiseManager::Footprints monster{};
};

TEST_F(FootprintsTest, AHiddenUnitLeavesFootprintsLeftAndRightWhereItsStepsAreHeard)
{
	// Standing speed: heard within 0.2 * 30 = 6 m.
	Unit& walker = MakeModelWalker(FactionTags::Stalkers, {2, 0, 0});
	StepBy(walker, {0, 0, 0.5f}, 4);
	EXPECT_EQ(heard.size(), 4u);
	EXPECT_EQ(Count(boots), 0) << "a visible unit leaves no footprints";

	walker.Visuals->GetComponent<UnitMeshController>()->SetIsRendered(false);
	// One frame without movement lets the hiding take effect and adds no step.
	app.Step();
	// Three steps alternate left, right, left, which gives two prints on one side and one on the
	// other.
	StepBy(walker, {0, 0, 0.5f}, 3);
	ASSERT_EQ(boots[0]->ParticleCount(), 2);
	ASSERT_EQ(boots[1]->ParticleCount(), 1);
	const platform::anim::Particle& left = boots[0]->GetParticles()[0];
	const platform::anim::Particle& right = boots[1]->GetParticles()[0];
	// Stance 0.5, a step of 0.5 along +z: the feet lie 0.025 m either side of the path, heading 0.
	EXPECT_NEAR(left.Position.x, 2.025f, 1e-5f);
	EXPECT_NEAR(right.Position.x, 1.975f, 1e-5f);
	EXPECT_NEAR(right.Position.z - left.Position.z, 0.5f, 1e-5f);
	EXPECT_NEAR(left.Rotation3D.z, 0.0f, 1e-4f);
	EXPECT_EQ(Count(monster), 0) << "boots for a stalker";

	// The fourth hidden step is a right foot again. Headings count clockwise from +z, so -x is 270
	// degrees.
	StepBy(walker, {-0.5f, 0, 0}, 1);
	ASSERT_EQ(boots[1]->ParticleCount(), 2);
	EXPECT_NEAR(boots[1]->GetParticles()[1].Rotation3D.z, 270.0f, 1e-3f) << "heading west";

	walker.GetTransform().SetPosition({10, 0, 0});
	app.Step();
	// Counted after the jump to x = 10, so only the four steps taken out there are tested. They
	// are still heard as noises, since subscribers do not depend on the distance.
	const int before = Count(boots);
	StepBy(walker, {0, 0, 0.5f}, 4);
	EXPECT_EQ(heard.size(), 4u + 3u + 1u + 1u + 4u);
	EXPECT_EQ(Count(boots), before) << "beyond the 6 m its steps are heard, a hidden unit leaves none";
}

TEST_F(FootprintsTest, AFadingUnitLeavesFootprintsEvenWhereItsStepsAreNotHeard)
{
	Unit& walker = MakeModelWalker(FactionTags::Stalkers, {20, 0, 0});
	UnitMeshController& mesh = *walker.Visuals->GetComponent<UnitMeshController>();
	// The first hide snaps; shown again, the next hide fades.
	mesh.SetIsRendered(false);
	app.Step();
	mesh.SetIsRendered(true);
	app.Step();
	mesh.SetIsRendered(false);
	StepBy(walker, {0, 0, 0.5f}, 2);
	// Guards the premise: if the fade had already ended, the unit would simply be hidden and too
	// far away for prints.
	ASSERT_TRUE(mesh.IsFading());
	EXPECT_EQ(Count(boots), 2) << "20 m away, beyond the 6 m its steps are heard";
}

TEST_F(FootprintsTest, AMutantLeavesItsOwnFootprintsAndNoneWithoutAListener)
{
	Unit& mutant = MakeModelWalker(FactionTags::Mutants, {3, 0, 0});
	// At 3 m the mutant is well within hearing, so the prints depend here on it being hidden and
	// on there being a listener.
	mutant.Visuals->GetComponent<UnitMeshController>()->SetIsRendered(false);
	app.Step();
	StepBy(mutant, {0, 0, 0.5f}, 2);
	EXPECT_EQ(Count(monster), 2);
	EXPECT_EQ(Count(boots), 0);

	// The manager holds a pointer to this object, so clearing the field takes the listener away at
	// once, without another Initialize.
	listener.observed = nullptr;
	StepBy(mutant, {0, 0, 0.5f}, 2);
	EXPECT_EQ(Count(monster), 2) << "footprints need a listener";
}

TEST_F(UnitNoiseTest, TheRingPulsesFasterAsTheRangeGrows)
{
	SceneObject& object = SceneObject::Create("Ring");
	UnitNoiseringController& ring = object.AddComponent<UnitNoiseringController>();
	struct Case
	{
		float range;
		float rate;
	};
	// The rate rises evenly from 0.1 at range 1 to 3.0 at range 100: 50.5 is halfway and gives
	// 1.55. Ranges of 0.5 and 250 fall outside and keep the rate of the nearer end.
	for (const Case& c : {Case{50.5f, 1.55f}, Case{0.5f, 0.1f}, Case{100.0f, 3.0f}, Case{250.0f, 3.0f}})
	{
		// This time step makes the damping factor exactly 1, so the shown range reaches its target
		// in one call and the rate can be compared with the table.
		ring.Advance(c.range, 1.0f / ring.noiseRangeDamping);
		EXPECT_NEAR(ring.NoiseRange(), c.range, 1e-4f) << "full damping step";
		EXPECT_NEAR(ring.WaveRate(), c.rate, 1e-4f) << "range " << c.range;
	}
	// A new ring is used because the cases above have already moved the first one's pulse.
	SceneObject& other = SceneObject::Create("Ring2");
	UnitNoiseringController& pulse = other.AddComponent<UnitNoiseringController>();
	pulse.Advance(50.5f, 0.1f);
	pulse.Advance(50.5f, 0.2f);
	// Progress adds up rate times time: 0.155 + 0.31 = 0.465, so the pulse is not quite halfway to
	// the frame.
	EXPECT_NEAR(pulse.WaveProgress(), 0.1f * 1.55f + 0.2f * 1.55f, 1e-4f);
	EXPECT_FLOAT_EQ(pulse.FrameDisc()->Radius(), 50.5f) << "the frame shows the range";
	EXPECT_NEAR(pulse.WaveDisc()->Radius(), pulse.WaveProgress() * 50.5f, 1e-3f) << "the pulse grows inside it";
	EXPECT_LT(pulse.WaveDisc()->ColorOuter().a, 0.35f) << "and fades as it grows";
	// Another 0.5 s would bring the progress to 1.24. The excess of 0.24 is dropped and not
	// carried into the next pulse.
	pulse.Advance(50.5f, 0.5f);
	EXPECT_FLOAT_EQ(pulse.WaveProgress(), 0.0f) << "a finished pulse restarts at exactly 0";
}

TEST_F(UnitNoiseTest, TheRingFollowsItsUnitsStepsAndAUnitWithoutStepsGetsNoRing)
{
	Unit& walker = MakeWalker(FactionTags::Stalkers);
	SceneObject& object = SceneObject::Create("Ring", &walker.Object());
	UnitNoiseringController& ring = object.AddComponent<UnitNoiseringController>();
	ring.Bind(walker);
	// The shown range approaches its target gradually from 0, so a full second is given and a
	// small tolerance is left.
	app.StepFor(1.0);
	EXPECT_NEAR(ring.NoiseRange(), 6.0f, 0.05f) << "a standing unit's footstep range";

	SceneObject& bare = SceneObject::Create("Bare");
	Unit& silent = bare.AddComponent<Unit>();
	platform::core::LogCapture log;
	UnitNoiseringController& lonely = SceneObject::Create("Ring", &bare).AddComponent<UnitNoiseringController>();
	// Binding to a unit without a step controller logs an error and leaves the ring idle. Later
	// frames must still run without one.
	lonely.Bind(silent);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "no UnitNoiseController"));
	app.StepFor(0.2);
	EXPECT_FLOAT_EQ(lonely.NoiseRange(), 0.0f) << "draws nothing";
}

} // namespace
