/*
 * Checks how effects are pooled under a host object and how a bullet trace taken from that pool
 * ages. GetEffect hands out an inactive instance of the named template, or makes another when all
 * are busy or a new one is forced; Play makes an instance busy, and Stop or the end of its life
 * frees it. The trace tests step the app by fixed frames and read the trace's own time and its
 * line renderer. The types and the resource root are set in the fixture's constructor, before the
 * first effect is asked for.
 */
#include "match/ai/effects/VisualEffect.h"

#include "libs/utils/D.h"
#include "match/ai/effects/BulletTraceEffect.h"
#include "match/ai/effects/EffectComponentTypes.h"
#include "match/ai/effects/EffectsHost.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderDocumentTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

using Zarnok::BulletTraceEffect;
using Zarnok::VisualEffect;

// Frames of 1/20 s add up exactly enough for the trace's timings.
constexpr double Frame = 0.05;

std::filesystem::path DataRoot()
{
	// Without the variable the path is relative, so the tests then have to run from the directory
	// that holds data.
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

/// The shipped effect templates on a headless engine.
class VisualEffectTest : public testing::Test
{
protected:
	VisualEffectTest()
	{
		platform::render::RegisterRenderComponentTypes();
		Zarnok::RegisterEffectComponentTypes();
		platform::core::Resources::SetRoot(DataRoot());
	}

	// Looks the host up anew at each call, because a test destroys it and a stored reference would
	// dangle.
	Zarnok::EffectsHost& Host()
	{
		return *VisualEffect::EffectsHostTransform().Object().GetComponent<Zarnok::EffectsHost>();
	}

	platform::core::HeadlessApp app;
};

TEST_F(VisualEffectTest, TakesFreeInstancesAndMakesNewOnesWhenForcedOrAllBusy)
{
	BulletTraceEffect& first = VisualEffect::GetEffect<BulletTraceEffect>("BulletTrace", false);
	EXPECT_FALSE(first.Object().ActiveSelf());
	EXPECT_EQ(first.Object().Name(), "BulletTrace");
	EXPECT_EQ(first.GetTransform().Parent(), &VisualEffect::EffectsHostTransform());
	// Not played: still free, so the same instance comes back.
	EXPECT_EQ(&VisualEffect::GetEffect<BulletTraceEffect>("BulletTrace", false), &first);

	// The first instance is still free here, so only the force flag can explain a second one.
	BulletTraceEffect& forced = VisualEffect::GetEffect<BulletTraceEffect>("BulletTrace", true);
	EXPECT_NE(&forced, &first);
	EXPECT_EQ(Host().CountOf("BulletTrace"), 2u);

	// With both instances playing, even an unforced request has to make a third.
	first.Play();
	forced.Play();
	BulletTraceEffect& third = VisualEffect::GetEffect<BulletTraceEffect>("BulletTrace", false);
	EXPECT_NE(&third, &first);
	EXPECT_NE(&third, &forced);
	EXPECT_EQ(Host().CountOf("BulletTrace"), 3u);

	// Stopped is free again; a destroyed instance leaves its pool.
	first.Stop();
	// The third instance was not played and is free as well, so this also shows that the earlier
	// free instance is taken first.
	EXPECT_EQ(&VisualEffect::GetEffect<BulletTraceEffect>("BulletTrace", false), &first);
	platform::core::EngineObject::DestroyNow(forced.Object());
	EXPECT_EQ(Host().CountOf("BulletTrace"), 2u);
}

TEST_F(VisualEffectTest, MissingOrOtherKindOfTemplateFailsTheAssertion)
{
	// The setting belongs to the whole process, so it is switched back on after the loop for the
	// tests that follow.
	platform::core::Log::SetConsoleEnabled(false);
	// The first name comes twice to show that a repeated request is refused like the first one,
	// with no remembered result in between.
	for (const char* name : {"NoSuchEffect", "NoSuchEffect", "../Units/Unit", "bullet", ""})
	{
		SCOPED_TRACE(name);
		try
		{
			VisualEffect::GetEffect<BulletTraceEffect>(name, false);
			// Reached only when GetEffect returns instead of throwing. The failure is not fatal,
			// so the remaining names are still tried.
			ADD_FAILURE() << "no assertion";
		}
		catch (const D::AssertionFailedException& error)
		{
			EXPECT_NE(std::string(error.what())
			              .find("Missing 'Zarnok.Effects.BulletTraceEffect' matching name '" + std::string(name) + "'"),
			          std::string::npos)
				<< error.what();
		}
	}
	platform::core::Log::SetConsoleEnabled(true);
	// Nothing was left behind by the refused kinds.
	EXPECT_EQ(Host().CountOf("bullet"), 0u);
	EXPECT_EQ(VisualEffect::EffectsHostTransform().ChildCount(), 0);
}

TEST_F(VisualEffectTest, AfterTheHostIsDestroyedANewHostAndNewInstancesAreMade)
{
	// Unloading the raid scene destroys the host with every instance under it.
	BulletTraceEffect& before = VisualEffect::GetEffect<BulletTraceEffect>("BulletTrace", false);
	// A handle can still be asked about its object after the destroy, where the plain reference
	// can't be used any more.
	const platform::core::Handle<BulletTraceEffect> old(before);
	platform::core::EngineObject::DestroyNow(VisualEffect::EffectsHostTransform().Object());
	EXPECT_FALSE(old.IsAlive());
	BulletTraceEffect& after = VisualEffect::GetEffect<BulletTraceEffect>("BulletTrace", false);
	EXPECT_EQ(after.GetTransform().Parent(), &VisualEffect::EffectsHostTransform());
	EXPECT_EQ(Host().CountOf("BulletTrace"), 1u);
}

TEST_F(VisualEffectTest, TraceWidensAndFadesFromItsPlayAndFreesItselfAfterTheDetach)
{
	platform::core::SceneObject& bullet = platform::core::SceneObject::Create("Bullet");
	BulletTraceEffect& trace = VisualEffect::GetEffect<BulletTraceEffect>("BulletTrace", false);
	// A life of 0.2 s is four frames, which all the steps below are counted against.
	trace.lifeTime = 0.2f;
	// The trace runs from this fixed start point to the bullet: the line's position 0 stays here
	// while position 1 follows the transform.
	trace.Setup(&bullet.GetTransform(), {0.0f, 1.0f, 0.0f});
	trace.Play();
	const auto* line = trace.Object().GetComponent<platform::render::LineRenderer>();
	ASSERT_NE(line, nullptr);

	bullet.GetTransform().SetPosition({0.0f, 1.0f, 3.0f});
	app.Step(Frame);
	EXPECT_FLOAT_EQ(trace.NormalizedTime(), 0.0f) << "following";
	EXPECT_EQ(line->Positions()[1], (platform::math::Vector3{0.0f, 1.0f, 3.0f}));
	app.Step(Frame);

	// Two frames have passed since Play, so the normalized time jumps from 0 to 0.1 / 0.2 = 0.5.
	// It is measured from Play, not from the detach, but is held at 0 while the trace follows. The
	// end point is now the one given here, no longer the bullet's.
	trace.Detach({0.0f, 1.0f, 5.0f});
	EXPECT_NEAR(trace.NormalizedTime(), 0.5f, 1e-5f);
	// A step of no length lets the line take on the new state without moving the time on.
	app.Step(0.0);
	EXPECT_NEAR(line->WidthMultiplier(), 1.25f, 1e-5f);
	EXPECT_EQ(line->Positions()[0], (platform::math::Vector3{0.0f, 1.0f, 0.0f}));
	EXPECT_EQ(line->Positions()[1], (platform::math::Vector3{0.0f, 1.0f, 5.0f}));
	// The shipped curve halves the opacity at half time.
	EXPECT_NEAR(line->ColorGradient().AlphaKeys().back().alpha, 0.5f, 0.05f);

	// These two frames bring the time since Play to 0.2 s, so the fade is complete, but only 0.1 s
	// has passed since the detach and the instance stays busy.
	app.Step(Frame);
	app.Step(Frame);
	EXPECT_NEAR(trace.NormalizedTime(), 1.0f, 1e-5f);
	EXPECT_TRUE(trace.Object().ActiveSelf());
	app.Step(Frame);
	app.Step(Frame);
	EXPECT_TRUE(trace.Object().ActiveSelf()) << "0.2 s after the detach exactly";
	// The trace is freed only once more than its life has passed since the detach, so it takes
	// this fifth frame after it.
	app.Step(Frame);
	EXPECT_FALSE(trace.Object().ActiveSelf());
}

TEST_F(VisualEffectTest, TracePlayedLongBeforeItsDetachIsFadedAtOnce)
{
	BulletTraceEffect& trace = VisualEffect::GetEffect<BulletTraceEffect>("BulletTrace", false);
	trace.lifeTime = 0.2f;
	// A trace may have no transform to follow; it then waits for Detach to give its end point.
	trace.Setup(nullptr, {});
	trace.Play();
	for (int frame = 0; frame < 20; ++frame)
	{
		app.Step(Frame);
	}
	// The 20 frames since Play make 1 s, five times the life, and the normalized time is capped at
	// 1.
	trace.Detach({1.0f, 0.0f, 0.0f});
	EXPECT_FLOAT_EQ(trace.NormalizedTime(), 1.0f);
	// Being fully faded doesn't free the trace early: this single step of 0.2 s only equals its
	// life after the detach, and the next one exceeds it.
	app.Step(Frame * 4);
	EXPECT_TRUE(trace.Object().ActiveSelf());
	app.Step(Frame);
	EXPECT_FALSE(trace.Object().ActiveSelf());
}

} // namespace
