/*
 * Floating texts are followed from an entry to the widget that draws it, and their designs from
 * json to lookup. A test fills an entry with a text and a design, and a frame binds it to a pooled
 * widget, which starts a tween for each animation the design asks for. Colour, spans and duration
 * come from the design, while the move curve and the shake settings come from the designs
 * container registered in the root container. The tests then step frames and compare the widget's
 * pivots, alpha and tweens with values worked out from the curves. The tests without a fixture
 * check the container's lookup rules and its all-or-nothing reading.
 */
#include "platform/core/ConfigAssets.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerExtensions.h"
#include "shell/core/ContainerHolder.h"
#include "tests/ui/match/markers/HudMarkersRaid.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"
#include "ui/match/markers/FloatingTextHUDMarkerWidget.h"
#include "ui/match/markers/FloatingTextsDesignsContainer.h"
#include "ui/match/markers/MarkerServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MarkersTest
{
namespace
{

using platform::core::AnimationCurve;
using platform::core::ConfigAssets;
using platform::math::Color;
using platform::math::Vector2;
using namespace Zarnok::UI;

/// Designs read from json into a new container; the errors of the read in errors.
std::shared_ptr<FloatingTextsDesignsContainer> Designs(std::string_view json, std::vector<std::string>& errors)
{
	FloatingTextsDesignsContainer::RegisterTypes();
	auto designs = ConfigAssets::CreateEmpty<FloatingTextsDesignsContainer>("Designs");
	// The errors are replaced and not added to, so a caller can use one vector for several reads.
	errors = ConfigAssets::Populate(*designs, json);
	return designs;
}

/// A curve through the points with flat tangents: its value at each point's time is exact.
AnimationCurve Through(const std::vector<std::pair<float, float>>& points)
{
	AnimationCurve curve;
	for (const auto& [time, value] : points)
	{
		curve.AddKey(time, value);
	}
	return curve;
}

/// The markers overlay with a designs container whose move curve is a quarter of the way at half time and whose
/// shakes are 30 units strong.
class FloatingTextTest : public HudMarkersRaid
{
protected:
	// The base fixture is set up first. The designs have to be registered before a text is shown,
	// since its widget takes the move curve and the shake settings from them.
	void SetUp() override
	{
		HudMarkersRaid::SetUp();
		std::vector<std::string> errors;
		designs = Designs(R"({"moveCurve": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.25},
			{"time": 1, "value": 1}], "shakeStrength": 30, "shakeVibrato": 10, "shakeRandomness": 10})",
		                  errors);
		// A misread curve or strength would make the later numbers meaningless, so the set-up
		// stops here on any error.
		ASSERT_EQ(errors, std::vector<std::string>{});
		DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<FloatingTextsDesignsContainer>(designs);
	}

	/// A floating text in design in front of the camera, bound to its widget by one frame.
	FloatingTextHUDMarkerEntry& Show(const FloatingTextDesign& design, const std::string& text)
	{
		// The text and the design are set before the frame is run, because that frame binds the
		// entry and starts the tweens from them. After Show the widget exists and its animation
		// stands at its start.
		auto& entry = Entry<FloatingTextHUDMarkerEntry>("Text " + text, {0, 0, 10});
		entry.text = text;
		entry.design = design;
		Frames(1);
		return entry;
	}

	std::shared_ptr<FloatingTextsDesignsContainer> designs;
};

// The first text leaves its widget in mid-flight and the second is given the same widget with
// nothing to animate. Whatever the first use left behind, such as an offset, a scale, an alpha or
// a running tween, would show in the second.
TEST_F(FloatingTextTest, AWidgetReturnedMidAnimationStopsAndADesignAnimatingNothingShowsPlainAtFullAlpha)
{
	FloatingTextDesign everything;
	everything.animateMove = everything.animateFade = everything.animateScale = everything.animateShake = true;
	// Other tweens may be running in the scene, so the checks count from this number instead of
	// from zero.
	const int othersRunning = tweens->ActiveCount();
	FloatingTextHUDMarkerEntry& first = Show(everything, "-120");
	EXPECT_EQ(tweens->ActiveCount(), othersRunning + 4);
	FloatingTextHUDMarkerWidget* widget = WidgetOf<FloatingTextHUDMarkerWidget>(first);
	ASSERT_NE(widget, nullptr);
	Frames(10);
	// Disabling the entry does not free the widget by itself in this test; a frame follows before
	// the display is expected to have let go of it.
	first.SetEnabled(false);
	Frames(1);
	ASSERT_EQ(display->WidgetOf(first), nullptr);
	EXPECT_EQ(tweens->ActiveCount(), othersRunning) << "returning the widget kills its four tweens";

	FloatingTextDesign still;
	// The alpha of 0.6 is chosen to differ from the expected 1.0: without a fade the design's
	// alpha is not used.
	still.color = {0.2f, 0.9f, 0.3f, 0.6f};
	still.material = "Plain";
	FloatingTextHUDMarkerEntry& second = Show(still, "+5");
	ASSERT_EQ(WidgetOf<FloatingTextHUDMarkerWidget>(second), widget) << "the pool hands the same widget out again";
	// The extra frames give a tween that had survived the return time to disturb the values
	// checked below.
	Frames(30);
	const platform::ui::Text& text = *widget->textField;
	EXPECT_EQ(text.GetText(), "+5");
	EXPECT_EQ(text.GetColor(), (Color{0.2f, 0.9f, 0.3f, 1.0f})) << "the design's colour at full alpha";
	EXPECT_EQ(text.MaterialName(), "Plain");
	EXPECT_EQ(widget->transformPivot->AnchoredPosition(), (Vector2{0.0f, 0.0f}));
	EXPECT_EQ(widget->transformPivot->LocalScale(), platform::math::Vector3::One());
	EXPECT_EQ(widget->shakePivot->AnchoredPosition(), (Vector2{0.0f, 0.0f}));
	// A slot is null when its animation was not asked for, and the tweens of the widget's earlier
	// use must be gone from the slots too.
	for (const std::shared_ptr<platform::tween::Tween>& tween : widget->Tweens())
	{
		EXPECT_EQ(tween, nullptr);
	}
}

// The text rises from half the widget's height below its place to half above it. At half time the
// move curve stands at 0.25, so y = -h/2 + h/4 = -h/4. Alpha is then 0.4 + 0.75 x 0.4 = 0.7, and
// the scale 0.5 + 0.8 x 1 = 1.3.
TEST_F(FloatingTextTest, ARisingFadingGrowingTextFollowsItsCurvesFromStartToEnd)
{
	FloatingTextDesign design;
	design.color = {1.0f, 0.2f, 0.1f, 0.8f};
	design.animateMove = design.animateFade = design.animateScale = true;
	// The curves have a key at each moment that is sampled, because their values between keys
	// depend on the tangents.
	design.fadeCurve = Through({{0.0f, 0.5f}, {0.5f, 0.75f}, {1.0f, 1.0f}});
	design.scaleSpan = {0.5f, 1.5f};
	design.scaleCurve = Through({{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}});
	design.animationDuration = 0.8f;
	FloatingTextHUDMarkerEntry& entry = Show(design, "-42");
	FloatingTextHUDMarkerWidget* widget = WidgetOf<FloatingTextHUDMarkerWidget>(entry);
	ASSERT_NE(widget, nullptr);
	const float height = widget->Transform().GetRect().height;
	// With no height the expected positions would all be zero and a text that never moved would
	// pass.
	ASSERT_GT(height, 0.0f);
	const platform::ui::RectTransform& pivot = *widget->transformPivot;
	const platform::ui::Text& text = *widget->textField;

	struct Sample
	{
		const char* when;
		int frames; // 0.02 s each, after the last sample
		float y;
		float alpha;
		float scale;
	};
	// Alpha runs from fadeCurve(0) x 0.8 to 0.8 eased by fadeCurve; the scale from 0.5 to 1.5 eased by scaleCurve.
	for (const Sample& sample :
	     {Sample{"start", 0, -height / 2, 0.4f, 0.5f}, Sample{"half-way", 20, -height / 4, 0.7f, 1.3f},
	      Sample{"end", 21, height / 2, 0.8f, 1.5f}})
	{
		// The first sample runs no frame, so it sees the values set at binding: alpha is 0.4
		// there, not yet the eased 0.4 + 0.5 x 0.4 = 0.6. Twenty frames of 0.02 s make half of the
		// 0.8 s, and the last 21 go one frame past the end, so rounding cannot leave the tweens
		// unfinished.
		Frames(sample.frames);
		EXPECT_FLOAT_EQ(pivot.AnchoredPosition().x, 0.0f) << sample.when;
		EXPECT_NEAR(pivot.AnchoredPosition().y, sample.y, 0.01f) << sample.when;
		EXPECT_NEAR(text.Alpha(), sample.alpha, 1e-3f) << sample.when;
		EXPECT_NEAR(pivot.LocalScale().x, sample.scale, 1e-3f) << sample.when;
		EXPECT_FLOAT_EQ(pivot.LocalScale().y, pivot.LocalScale().x) << sample.when;
	}
	// The order of the slots is fixed as move, scale, shake, fade, and the shake test reads its
	// tween by index 2. Finished tweens stay in their slots, so null here means that the animation
	// was never started.
	const auto [move, scale, shake, fade] = widget->Tweens();
	ASSERT_NE(move, nullptr);
	ASSERT_NE(scale, nullptr);
	ASSERT_NE(fade, nullptr);
	EXPECT_TRUE(move->IsComplete() && scale->IsComplete() && fade->IsComplete());
	EXPECT_EQ(shake, nullptr) << "the design does not shake";
	EXPECT_EQ(widget->shakePivot->AnchoredPosition(), (Vector2{0.0f, 0.0f}));
}

// The shake is sampled once a frame and may miss its peak, so the largest offset is held between
// bounds: over 20, which a strength of 10 would not reach, and no more than 30.
TEST_F(FloatingTextTest, AShakingTextShakesByTheContainersStrengthAndComesToRest)
{
	FloatingTextDesign design;
	design.animateShake = true;
	FloatingTextHUDMarkerEntry& entry = Show(design, "!");
	FloatingTextHUDMarkerWidget* widget = WidgetOf<FloatingTextHUDMarkerWidget>(entry);
	ASSERT_NE(widget, nullptr);
	float largest = 0.0f;
	// The 41 frames last 0.82 s, long enough for the default design's animation to finish, as the
	// checks after the loop require.
	for (int frame = 0; frame <= 40; ++frame)
	{
		Frames(1);
		largest = std::max(largest, widget->shakePivot->AnchoredPosition().Magnitude());
		EXPECT_EQ(widget->transformPivot->AnchoredPosition(), (Vector2{0.0f, 0.0f})) << "only the shake pivot moves";
	}
	EXPECT_GT(largest, 20.0f) << "the container's strength of 30, not the default 10";
	EXPECT_LE(largest, 30.0f + 1e-3f);
	EXPECT_EQ(widget->shakePivot->AnchoredPosition(), (Vector2{0.0f, 0.0f})) << "at rest at the end";
	ASSERT_NE(widget->Tweens()[2], nullptr);
	EXPECT_TRUE(widget->Tweens()[2]->IsComplete());
}

// The shipped asset is registered after the fixture's own container and must be the one resolved.
// The fixture's json lists no designs, so the check for a default also tells the two apart.
TEST_F(FloatingTextTest, TheShippedDesignsServeEveryIdThroughTheRootContainer)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<FloatingTextsDesignsContainer>(container);
	const std::shared_ptr<const FloatingTextsDesignsContainer> shipped = ResolveDesign<FloatingTextsDesignsContainer>();
	ASSERT_NE(shipped->GetDefault(), nullptr);
	// The loop takes the ids as running without gaps from 0 to CurrencyHard. An id added after
	// CurrencyHard is not covered until this bound is moved.
	for (int id = 0; id <= static_cast<int>(FloatingTextDesignId::CurrencyHard); ++id)
	{
		const FloatingTextDesign* design = shipped->GetDesign(static_cast<FloatingTextDesignId>(id));
		ASSERT_NE(design, nullptr) << id;
		// A missing id falls back to the default design, so a non-null result is not enough; the
		// design's own id shows that the asset really has an entry for it.
		EXPECT_EQ(static_cast<int>(design->id), id);
		EXPECT_GT(design->animationDuration, 0.0f) << id;
	}
	EXPECT_TRUE(shipped->GetDesign(FloatingTextDesignId::HeroDamageCritical)->animateShake);
}

// Heal stands at 0 and 2 and the first one wins. Ammo and CurrencyHard are not listed, so both get
// the default at 1. The last entry also shows that an id may be given as a number.
TEST(FloatingTextsDesignsContainer, ADesignIsTheFirstOfItsIdElseTheFirstDefaultElseNone)
{
	std::vector<std::string> errors;
	const auto designs = Designs(R"({"collection": [{"id": "Heal", "color": "#00FF00FF"}, {"id": "DEFAULT"},
		{"id": "Heal", "color": "#008000FF"}, {"id": 0, "color": "#808080FF"}]})",
	                             errors);
	ASSERT_EQ(errors, std::vector<std::string>{});
	struct Case
	{
		FloatingTextDesignId id;
		int index;
	};
	for (const Case& c : {Case{FloatingTextDesignId::Heal, 0}, Case{FloatingTextDesignId::DEFAULT, 1},
	                      Case{FloatingTextDesignId::Ammo, 1}, Case{FloatingTextDesignId::CurrencyHard, 1}})
	{
		// Addresses are compared, which tells the two Heal entries apart and shows that the lookup
		// returns the container's own element and not a copy.
		EXPECT_EQ(designs->GetDesign(c.id), &(*designs)[c.index]) << static_cast<int>(c.id);
	}

	const auto withoutDefault = Designs(R"({"collection": [{"id": "Ammo"}]})", errors);
	ASSERT_EQ(errors, std::vector<std::string>{});
	EXPECT_EQ(withoutDefault->GetDefault(), nullptr);
	// Without a default a missing id gives null, so a caller cannot count on a design unless the
	// collection holds a default.
	EXPECT_EQ(withoutDefault->GetDesign(FloatingTextDesignId::Heal), nullptr);
	EXPECT_EQ(withoutDefault->GetDesign(FloatingTextDesignId::Ammo), &(*withoutDefault)[0]);
}

TEST(FloatingTextsDesignsContainer, AnUnknownIdOrFieldOrAMalformedValueIsRefusedWithNothingRead)
{
	// The rows are an unknown id after a good entry, a misspelt field, a span with one number
	// instead of two, and a fraction for a whole number. In the last row the collection itself is
	// valid and is still dropped, because one error anywhere refuses the whole json.
	for (const char* json : {R"({"collection": [{"id": "Heal"}, {"id": "Bogus"}]})",
	                         R"({"collection": [{"id": "Heal", "colour": "#FFFFFFFF"}]})",
	                         R"({"collection": [{"id": "Heal", "scaleSpan": [0.5]}]})",
	                         R"({"collection": [{"id": "Heal"}], "shakeVibrato": 2.5})"})
	{
		std::vector<std::string> errors;
		const auto designs = Designs(json, errors);
		EXPECT_FALSE(errors.empty()) << json;
		EXPECT_EQ(designs->Count(), 0) << json;
	}
}

} // namespace
} // namespace MarkersTest
