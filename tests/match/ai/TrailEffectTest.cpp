/*
 * Takes one trail effect through a full cycle on a headless engine: played on a moving target,
 * detached, faded out, freed and taken again. The fixture builds the effect from a template and
 * leaves it inactive; Walk moves the target and steps the app, and the test reads the outcome from
 * the effect and its two trail renderers. The steps build on each other: the target is attached
 * before Play, and the timings after Detach are counted from that call.
 */
#include "match/ai/effects/TrailEffect.h"

#include "match/ai/effects/EffectComponentTypes.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/render/TrailRenderer.h"
#include "tests/fixtures/core/DocumentText.h"

#include <gtest/gtest.h>

namespace
{

using platform::math::Vector3;
using Zarnok::TrailEffect;

// At this length the short trail's 0.2 s lasts four frames and the long trail's 0.5 s lasts ten.
constexpr double Frame = 0.05;

/// A trail effect of two trails (0.2 s and 0.5 s, width multipliers 1 and 2) made from a template document.
class TrailEffectTest : public testing::Test
{
protected:
	TrailEffectTest()
	{
		// The template text names its components by type, so both sets of types are registered
		// before it is parsed.
		platform::render::RegisterRenderComponentTypes();
		Zarnok::RegisterEffectComponentTypes();
		const char* text = R"({"objects": [{"name": "Trail", "components": [{"type": "TrailEffect"}], "children": [
			{"name": "Short", "components": [{"type": "TrailRenderer", "time": 0.2, "minVertexDistance": 0.05}]},
			{"name": "Long", "components": [{"type": "TrailRenderer", "time": 0.5, "widthMultiplier": 2,
				"minVertexDistance": 0.05}]}]}]})";
		platform::core::DocumentDiagnostics diagnostics;
		const auto source = testing_fixtures::TemplateFromText(text, "Prefabs/Effects/Trail", diagnostics);
		EXPECT_NE(source, nullptr) << testing_fixtures::FirstError(diagnostics);
		effect = platform::core::Instantiate(*source, {}, platform::math::Quaternion::Identity(), nullptr)
		             .GetComponent<TrailEffect>();
		shortTrail = effect->GetTransform().Find("Short")->Object().GetComponent<platform::render::TrailRenderer>();
		longTrail = effect->GetTransform().Find("Long")->Object().GetComponent<platform::render::TrailRenderer>();
		// The effect waits inactive, the state of a free one; Play is what has to activate it.
		effect->Object().SetActive(false);
	}

	/// Moves target 0.5 m along x each frame for frames frames.
	void Walk(platform::core::Transform& target, int frames)
	{
		for (int frame = 0; frame < frames; ++frame)
		{
			// A move of 0.5 m is ten times the trails' 0.05 m minVertexDistance, so no frame is
			// too short a move to add a point.
			target.SetPosition(target.Position() + Vector3(0.5f, 0.0f, 0.0f));
			app.StepFor(Frame);
		}
	}

	platform::core::HeadlessApp app;
	TrailEffect* effect = nullptr;
	platform::render::TrailRenderer* shortTrail = nullptr;
	platform::render::TrailRenderer* longTrail = nullptr;
};

TEST_F(TrailEffectTest, FollowsItsTargetDrawingTrailsThenStaysAndFreesItselfWhenTheLongestHasFaded)
{
	ASSERT_NE(effect, nullptr);
	EXPECT_FLOAT_EQ(effect->Lifetime(), 0.5f) << "the longest trail's time";
	EXPECT_FALSE(shortTrail->Emitting()) << "trails wait until played";

	platform::core::Transform& target = platform::core::SceneObject::Create("Bullet").GetTransform();
	target.SetPosition({1.0f, 1.0f, 0.0f});
	effect->Attach(&target);
	effect->Play();
	EXPECT_TRUE(effect->Object().ActiveSelf());
	EXPECT_EQ(effect->GetTransform().Position(), target.Position()) << "placed on its target when played";
	EXPECT_TRUE(longTrail->Emitting());
	// Ten frames take 0.5 s. The short trail keeps the points of its last 0.2 s, about four
	// frames, hence at most 5; the long one still has nearly all of them, hence at least 9.
	Walk(target, 10);
	EXPECT_EQ(effect->GetTransform().Position(), target.Position()) << "it follows";
	EXPECT_GT(longTrail->PositionCount(), shortTrail->PositionCount()) << "the short trail's old points dropped";
	EXPECT_LE(shortTrail->PositionCount(), 5);
	EXPECT_GE(longTrail->PositionCount(), 9);

	effect->ScaleWidthMult(1.5f);
	// The factor applies to the template's width: 2 times 1.5 is 3, and the reset returns to 2,
	// not to 1.
	EXPECT_FLOAT_EQ(longTrail->WidthMultiplier(), 3.0f);
	effect->ResetWidthMult();
	EXPECT_FLOAT_EQ(longTrail->WidthMultiplier(), 2.0f);

	// Detached, it stays where the target was while the target flies on, until the longest trail has faded.
	effect->Detach();
	EXPECT_TRUE(effect->DetachedRecently());
	const Vector3 left = target.Position();
	Walk(target, 2);
	EXPECT_FALSE(effect->DetachedRecently());
	EXPECT_EQ(effect->GetTransform().Position(), left);
	// The two frames walked since the detach took 0.1 s, so this step reaches 0.4 s, still short
	// of 0.5 s. The next one reaches 0.7 s and passes it.
	app.StepFor(0.3);
	EXPECT_TRUE(effect->Object().ActiveSelf()) << "within its 0.5 s";
	app.StepFor(0.3);
	EXPECT_FALSE(effect->Object().ActiveSelf()) << "free again after its lifetime";
	EXPECT_EQ(longTrail->PositionCount(), 0) << "cleared";
	EXPECT_FALSE(longTrail->Emitting());

	// Taken again, it starts clean on its new target.
	effect->Attach(&target);
	effect->Play();
	app.StepFor(Frame);
	// One frame since Play gives one point; points kept from the first flight would raise the
	// count.
	EXPECT_EQ(longTrail->PositionCount(), 1) << "no points of the last flight";
}

} // namespace
