/*
 * Takes effects from the shared pool by name and checks their life: taken, scaled or attached,
 * played, and free again once their particles are gone. An effect is free when its object is
 * inactive. The host object holds the pooled instances and counts them per name, playing or not.
 * Attached effects leave the host for their target while they play and return when finished or
 * stopped. The templates come from the data folder, so changing a burst or lifetime there can
 * change the results here.
 */
#include "match/ai/effects/AttachedParticleEffect.h"
#include "match/ai/effects/EffectComponentTypes.h"
#include "match/ai/effects/EffectsHost.h"
#include "match/ai/effects/VisualEffectPrewarmConfig.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderDocumentTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

using Zarnok::AttachedParticleEffect;
using Zarnok::ParticleEffect;
using Zarnok::VisualEffect;
using platform::math::Vector3;

constexpr double Frame = 0.02;

std::filesystem::path DataRoot()
{
	// Without the variable the path is relative, so the tests then depend on the directory they
	// are started from.
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

/// The shipped particle effect templates on a headless engine.
class ParticleEffectTest : public testing::Test
{
protected:
	ParticleEffectTest()
	{
		// The types and the resource root must be in place before the first effect is taken,
		// because instances are built from templates that name those component types.
		platform::render::RegisterRenderComponentTypes();
		Zarnok::RegisterEffectComponentTypes();
		platform::core::Resources::SetRoot(DataRoot());
	}

	Zarnok::EffectsHost& Host()
	{
		// Reached through the effect class, which gives the transform all pooled effects sit
		// under.
		return *VisualEffect::EffectsHostTransform().Object().GetComponent<Zarnok::EffectsHost>();
	}

	/// Frames until the effect's object is inactive; -1 when it is still active after limit frames.
	int FramesUntilFree(const VisualEffect& effect, int limit)
	{
		// Counts only the frames stepped here; those a test ran before the call are not included.
		for (int frame = 1; frame <= limit; ++frame)
		{
			app.Step(Frame);
			if (!effect.Object().ActiveSelf())
			{
				return frame;
			}
		}
		return -1;
	}

	platform::core::HeadlessApp app;
};

TEST_F(ParticleEffectTest, AHitEffectPlaysItsBurstAndFreesItselfWhenTheParticlesDie)
{
	ParticleEffect& sparks = VisualEffect::GetEffect<ParticleEffect>("Impact_Sparks", false);
	const auto* particles = sparks.Object().GetComponent<platform::anim::ParticleSystem>();
	ASSERT_NE(particles, nullptr);
	EXPECT_EQ(particles->ParticleCount(), 0) << "a pooled instance waits without particles";
	// Playing alone is not checked for particles: the burst shows up after the first simulated
	// frame.
	sparks.Play();
	app.Step(Frame);
	EXPECT_TRUE(sparks.Object().ActiveSelf());
	EXPECT_GT(particles->ParticleCount(), 0) << "the burst was emitted";
	// The sparks live 0.3 s: the effect frees itself soon after, not before.
	const int frames = FramesUntilFree(sparks, 100);
	ASSERT_GT(frames, 0) << "the effect never freed itself";
	// At 0.02 s a frame the bounds allow 13 to 25 frames. A life of 0.3 s is 15 frames, one of
	// which was stepped before counting began.
	EXPECT_GE(frames * Frame, 0.25);
	EXPECT_LE(frames * Frame, 0.5);
	// Compares addresses: the pool must hand back the same instance, not an equal new one.
	EXPECT_EQ(&VisualEffect::GetEffect<ParticleEffect>("Impact_Sparks", false), &sparks) << "free again";
}

TEST_F(ParticleEffectTest, TakingByInfoScalesFixedOrWithinTheRandomRange)
{
	// A fixed seed makes the draws below the same in each run.
	platform::core::Random random(7);
	// With the random flag off the vector is used as it is, a different factor per axis, and the
	// two range numbers are ignored.
	Zarnok::VisualEffectInfo fixed{"Impact_Blood", false, {0.5f, 2.0f, 1.0f}, 0.0f, 0.0f};
	ParticleEffect& blood = VisualEffect::GetEffect<ParticleEffect>(fixed, random);
	EXPECT_EQ(blood.GetTransform().LocalScale(), (Vector3{0.5f, 2.0f, 1.0f}));
	blood.Play();

	Zarnok::VisualEffectInfo ranged{"Impact_Blood", true, {}, 0.8f, 1.2f};
	bool sawDifferent = false;
	float first = -1.0f;
	for (int take = 0; take < 8; ++take)
	{
		ParticleEffect& scaled = VisualEffect::GetEffect<ParticleEffect>(ranged, random);
		const Vector3 scale = scaled.GetTransform().LocalScale();
		// One draw serves all three axes, so the effect keeps its proportions.
		EXPECT_EQ(scale.x, scale.y);
		EXPECT_EQ(scale.x, scale.z);
		EXPECT_GE(scale.x, 0.8f);
		EXPECT_LE(scale.x, 1.2f);
		// -1 stands for "nothing drawn yet" and cannot clash with a scale from 0.8 to 1.2. The
		// first take only stores its scale; the seven after it are compared with that one.
		sawDifferent = sawDifferent || (first >= 0.0f && scale.x != first);
		first = first < 0.0f ? scale.x : first;
		scaled.Play();
	}
	EXPECT_TRUE(sawDifferent) << "the scale is drawn per take";
}

TEST_F(ParticleEffectTest, AnAttachedEffectRidesItsTargetAndGoesBackUnderTheHostWhenDone)
{
	platform::core::SceneObject& muzzle = platform::core::SceneObject::Create("Muzzle");
	muzzle.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
	muzzle.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
	AttachedParticleEffect& flash = VisualEffect::GetEffect<AttachedParticleEffect>("MuzzleFlash", true);
	// A position far from the muzzle, to show that attaching replaces it.
	flash.GetTransform().SetPosition({9.0f, 9.0f, 9.0f});
	flash.SetTarget(muzzle.GetTransform(), true);
	flash.Play();
	EXPECT_EQ(flash.GetTransform().Parent(), &muzzle.GetTransform());
	EXPECT_EQ(flash.GetTransform().Position(), (Vector3{2.0f, 1.0f, 0.0f}));

	app.Step(Frame);
	muzzle.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
	// No step runs between the move and this check: the effect is a child of the muzzle, so it
	// moves along at once.
	EXPECT_EQ(flash.GetTransform().Position(), (Vector3{3.0f, 1.0f, 0.0f})) << "it follows the muzzle";

	ASSERT_GT(FramesUntilFree(flash, 100), 0);
	// Finishing has to undo the attachment. Left under the muzzle, a free instance would share the
	// fate of an object that may be destroyed.
	EXPECT_EQ(flash.GetTransform().Parent(), &VisualEffect::EffectsHostTransform());
	EXPECT_EQ(flash.Target(), nullptr);

	// Stopped by hand while playing: back under the host at once.
	flash.SetTarget(muzzle.GetTransform(), true);
	flash.Play();
	// Stopping frees the effect on the call, without waiting for its particles to die.
	flash.Stop();
	EXPECT_FALSE(flash.Object().ActiveSelf());
	EXPECT_EQ(flash.GetTransform().Parent(), &VisualEffect::EffectsHostTransform());
}

TEST_F(ParticleEffectTest, AnAttachedEffectWhoseTargetIsDestroyedLeavesItsPool)
{
	platform::core::SceneObject& blade = platform::core::SceneObject::Create("Blade");
	AttachedParticleEffect& slash = VisualEffect::GetEffect<AttachedParticleEffect>("slash", false);
	slash.SetTarget(blade.GetTransform(), true);
	slash.Play();
	EXPECT_EQ(Host().CountOf("slash"), 1u);
	// The playing effect is a child of the blade and is destroyed with it. The pool must forget
	// it, or a later take would return a dead instance.
	platform::core::EngineObject::DestroyNow(blade);
	EXPECT_EQ(Host().CountOf("slash"), 0u);
}

TEST_F(ParticleEffectTest, PrewarmMakesTheListedInstancesInAdvanceAndSkipsUnknownNames)
{
	Zarnok::VisualEffectPrewarmConfig config;
	// The unknown name stands between two known ones, so the count for BulletTrace shows that the
	// error does not end the run.
	config._EffectsPrewarmInfo = {{"Impact_Sparks", 3}, {"NoSuchEffect", 2}, {"BulletTrace", 2}};
	platform::core::LogCapture log;
	VisualEffect::Prewarm(config);
	EXPECT_EQ(Host().CountOf("Impact_Sparks"), 3u);
	EXPECT_EQ(Host().CountOf("BulletTrace"), 2u);
	EXPECT_EQ(Host().CountOf("NoSuchEffect"), 0u);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "NoSuchEffect"));

	// Prewarmed instances are free and are what the next takes return: nothing new is made.
	for (int take = 0; take < 3; ++take)
	{
		// Each instance is played as it is taken; three takes must get by with the three prewarmed
		// ones.
		VisualEffect::GetEffect<ParticleEffect>("Impact_Sparks", false).Play();
	}
	EXPECT_EQ(Host().CountOf("Impact_Sparks"), 3u);
}

} // namespace
