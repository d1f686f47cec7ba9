/*
 * Advances particle systems by known times and checks how many particles exist and what state they
 * are in. Most tests take a disabled system from the fixture's Make and drive it with Simulate or
 * Emit, so that the frame loop adds no time of its own. The last test leaves the component enabled
 * and steps the app instead.
 */
#include "platform/anim/ParticleSystem.h"

#include "platform/core/GlobalRandom.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

namespace platform::anim
{
namespace
{

class ParticleSystemTest : public ::testing::Test
{
protected:
	ParticleSystem& Make(const char* name, core::SceneObject* parent)
	{
		ParticleSystem& system = core::SceneObject::Create(name, parent).AddComponent<ParticleSystem>();
		system.SetEnabled(false); // stepped by hand
		return system;
	}

	core::HeadlessApp app;
};

TEST_F(ParticleSystemTest, EmitsByRateAndBurstsUpToTheMaximum)
{
	ParticleSystem& system = Make("Sparks", nullptr);
	system.rateOverTime = 10.0f;
	system.bursts = {{0.5f, 4}};
	// Longer than the 1.75 seconds simulated in total, so no particle dies and the counts show
	// emission alone.
	system.startLifetime = 10.0f;
	system.Simulate(0.25f); // 2.5 particles: 2 now, the half carried
	EXPECT_EQ(system.ParticleCount(), 2);
	system.Simulate(0.25f); // 0.25..0.5: burst not yet (it is at 0.5), 2.5 + 0.5 = 3 more
	EXPECT_EQ(system.ParticleCount(), 5);
	system.Simulate(0.25f); // burst of 4 plus 2
	EXPECT_EQ(system.ParticleCount(), 11);
	// At rate 10 the next second would add 10 to the 11 alive. The limit of 12 leaves room for
	// one.
	system.maxParticles = 12;
	system.Simulate(1.0f);
	EXPECT_EQ(system.ParticleCount(), 12);
}

TEST_F(ParticleSystemTest, ParticlesAgeMoveAndDie)
{
	ParticleSystem& system = Make("Smoke", nullptr);
	// Stops the emission by rate, so the single particle emitted by hand is the only one. Emit
	// still works on a stopped system.
	system.Stop(false, ParticleStopBehavior::StopEmitting);
	system.startLifetime = 1.0f;
	system.sizeOverLifetime = core::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
	system.colorOverLifetime = core::Gradient({{math::Color{1, 0, 0, 1}, 0.0f}, {math::Color{0, 0, 1, 1}, 1.0f}}, {},
	                                          core::GradientMode::Blend);
	EmitParams params;
	params.Position = math::Vector3{1.0f, 2.0f, 3.0f};
	params.StartSize = 2.0f;
	system.Emit(params, 1);
	// This is a copy, so the new velocity takes effect only once SetParticles writes it back.
	Particle moving = system.GetParticles()[0];
	moving.Velocity = {2.0f, 0.0f, 0.0f};
	system.SetParticles(std::span(&moving, 1));
	// Half of the one-second lifetime: x goes from 1 to 1 + 2 * 0.5 = 2, the start size of 2 is
	// scaled by 0.5, and the colour is midway from red to blue.
	system.Simulate(0.5f);
	ASSERT_EQ(system.ParticleCount(), 1);
	const Particle& particle = system.GetParticles()[0];
	EXPECT_FLOAT_EQ(particle.Position.x, 2.0f);
	EXPECT_FLOAT_EQ(particle.RemainingLifetime, 0.5f);
	EXPECT_FLOAT_EQ(system.CurrentSize(particle), 1.0f);
	EXPECT_NEAR(system.CurrentColor(particle).r, 0.5f, 1e-5f);
	EXPECT_NEAR(system.CurrentColor(particle).b, 0.5f, 1e-5f);
	EXPECT_TRUE(system.IsAlive(false));
	// The remaining lifetime reaches exactly zero, which already counts as dead.
	system.Simulate(0.5f);
	EXPECT_EQ(system.ParticleCount(), 0);
	EXPECT_FALSE(system.IsAlive(false));
}

TEST_F(ParticleSystemTest, PlayStopAndAliveCoverChildren)
{
	ParticleSystem& parent = Make("Explosion", nullptr);
	ParticleSystem& child = Make("Debris", &parent.Object());
	parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
	EXPECT_FALSE(parent.IsAlive(true));
	child.Emit(3);
	// The argument decides whether children count. The parent has no particles itself, so only the
	// second call sees the child's three.
	EXPECT_FALSE(parent.IsAlive(false));
	EXPECT_TRUE(parent.IsAlive(true));
	parent.Play(true);
	EXPECT_TRUE(child.IsPlaying());
	parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
	EXPECT_EQ(child.ParticleCount(), 0);
	EXPECT_FALSE(parent.IsAlive(true));
}

TEST_F(ParticleSystemTest, UsesItsOwnSeededGenerator)
{
	core::GlobalRandom::InitState(42);
	// Taken before the systems are created, so that a draw from the global generator during
	// creation, seeding or emission would show up at the end.
	const core::RandomState before = core::GlobalRandom::Instance().State();
	ParticleSystem& first = Make("A", nullptr);
	ParticleSystem& second = Make("B", nullptr);
	first.SetSeed(7);
	second.SetSeed(7);
	first.Emit(5);
	second.Emit(5);
	for (int i = 0; i < 5; ++i)
	{
		EXPECT_EQ(first.GetParticles()[i].Position, second.GetParticles()[i].Position);
		EXPECT_LE(first.GetParticles()[i].Position.Magnitude(), first.shapeRadius + 1e-5f);
	}
	// Guards against a generator that returns one constant value, which would pass the comparison
	// above.
	EXPECT_NE(first.GetParticles()[0].Position, first.GetParticles()[1].Position);
	EXPECT_EQ(core::GlobalRandom::Instance().State(), before);
}

TEST_F(ParticleSystemTest, SimulatesInTheAnimationPhaseWhenEnabled)
{
	ParticleSystem& system = core::SceneObject::Create("Auto").AddComponent<ParticleSystem>();
	system.rateOverTime = 60.0f;
	// One step of 0.25 seconds at rate 60 gives 15 particles, without any call to Play or
	// Simulate.
	app.Step(0.25);
	EXPECT_EQ(system.ParticleCount(), 15);
	EXPECT_TRUE(system.IsPlaying());
}

} // namespace
} // namespace platform::anim
