/*
 * Checks how numbers become label text: at once through two formats, as a timed count along a
 * curve, and as a mirror of a slider. Tests create labels through Labelled, drive them with
 * display calls or slider changes, and read the result back from the Text component. A label runs
 * one count at a time, and an immediate value, Break or disabling ends it without its callback.
 * Counts progress through stepped frames, so the order of display calls and steps decides what is
 * seen.
 */
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/ui/framework/toolkit/ToolkitTestSupport.h"
#include "ui/framework/toolkit/SliderLabel.h"
#include "ui/framework/toolkit/ValueLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace OlvernLib::UI
{
namespace
{

using platform::ui::Text;

class ValueLabelTest : public Testing::ToolkitFixture
{
protected:
	// Puts the Text and the ValueLabel on the same object and links them before returning, so a
	// test can display a value straight away.
	ValueLabel& Labelled(const char* name)
	{
		platform::ui::RectTransform& rect = Child(root, name, {100, 20});
		Text& text = rect.Object().AddComponent<Text>();
		ValueLabel& label = rect.Object().AddComponent<ValueLabel>();
		label.SetLabel(&text);
		return label;
	}
	// Returns a reference to the label's current text; a caller that compares across frames must
	// copy it, as atBreak does.
	static const std::string& Shown(const ValueLabel& label) { return label.Label()->GetText(); }
};

TEST_F(ValueLabelTest, ImmediateValuesGoThroughTheNumberAndTextFormats)
{
	ValueLabel& label = Labelled("Label");
	const struct
	{
		const char* valueFormat;
		const char* textFormat;
		float value;
		const char* shown;
	} floats[] = {
		{"", "", 2.5f, "2.5"},
		{"#0.0", "", 0.25f, "0.3"}, // the custom format rounds halves away from zero, invariant point
		{"#0.0", "{0} kg", 1234.5f, "1234.5 kg"},
		{"", "{0}", 7.0f, "7"},
		{"", "Bad {1} format", 3.0f, "Bad {1} format"}, // a missing index leaves the text unformatted
		{"", "{0} / {0}", 1.5f, "1.5 / 1.5"},
	};
	for (const auto& c : floats)
	{
		// Both formats are set for every row, even when empty, so no row inherits a format from
		// the one before.
		label.SetValueFormat(c.valueFormat);
		label.SetTextFormat(c.textFormat);
		label.DisplayImmediate(c.value);
		EXPECT_EQ(Shown(label), c.shown) << c.valueFormat << " / " << c.textFormat;
	}
	label.SetValueFormat("#00");
	label.SetTextFormat("x{0}");
	// The whole number passes through both formats in turn: 5 becomes 05 with the value format,
	// then x05 with the text format.
	label.DisplayImmediate(5);
	EXPECT_EQ(Shown(label), "x05");
}

TEST_F(ValueLabelTest, ACountShowsGrowingWholeNumbersThenRunsItsCallbackOnce)
{
	ValueLabel& label = Labelled("Label");
	int finished = 0;
	label.DisplayAnimated(0, 10, 1.0f, 0.0f, [&] { ++finished; });
	std::vector<int> shown;
	// At 60 frames per second 80 frames cover about 1.33 s, past the end of the 1 s count, and
	// index 29 is the 30th frame, at about 0.5 s. The extra frames would reveal a callback that
	// runs twice.
	for (int frame = 0; frame < 80; ++frame)
	{
		app.Step();
		shown.push_back(std::stoi(Shown(label)));
	}
	EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the count never goes back";
	EXPECT_LT(shown[29], 10) << "half-way it is still counting";
	EXPECT_GT(shown[29], 0);
	EXPECT_EQ(shown.back(), 10);
	EXPECT_EQ(finished, 1);

	label.DisplayAnimated(0, 10, 1.0f, 0.0f, [&] { ++finished; });
	StepSeconds(0.5);
	label.DisplayImmediate(3);
	// Half a second was already counted, so this passes the moment at which the count would have
	// written 10.
	StepSeconds(1.0);
	EXPECT_EQ(Shown(label), "3") << "the immediate value stopped the count";
	EXPECT_EQ(finished, 1) << "a stopped count never runs its callback";

	label.DisplayAnimated(5, 10, 1.0f, 0.0f, [&] { ++finished; });
	// No frame has passed since the count began, so the text kept by Break is the start value.
	label.Break();
	const std::string atBreak = Shown(label);
	StepSeconds(1.5);
	EXPECT_EQ(Shown(label), atBreak) << "Break writes nothing more";
	EXPECT_EQ(atBreak, "5") << "the count shows its start at once";
	label.DisplayAnimated(0, 10, 1.0f, 0.0f, [&] { ++finished; });
	label.Object().SetActive(false);
	label.Object().SetActive(true);
	StepSeconds(1.5);
	EXPECT_EQ(finished, 1) << "disabling breaks the count";
}

TEST_F(ValueLabelTest, CountRoundsHalvesToEvenAndWaitsForItsDelay)
{
	ValueLabel& label = Labelled("Label");
	// A step curve sampled at its keys in frames of 1/8 s: progress 0.125, 0.375, 0.625, 0.875 of a count from 0
	// to 4 passes 0.5, 1.5, 2.5 and 3.5 exactly.
	constexpr float Step = std::numeric_limits<float>::infinity();
	label.SetCurve(platform::core::AnimationCurve({{0.0f, 0.0f, Step, Step},
	                                               {0.125f, 0.125f, Step, Step},
	                                               {0.25f, 0.375f, Step, Step},
	                                               {0.375f, 0.625f, Step, Step},
	                                               {0.5f, 0.875f, Step, Step},
	                                               {1.0f, 1.0f, Step, Step}}));
	// The first 0.125 s frame lies inside the 0.2 s delay. The delay ends during the second frame,
	// which is expected to show the curve at 0.125, so later frames land on the keys at 0.25,
	// 0.375 and 0.5. The sixth, at 0.625, still holds 0.875, and 3.5 again gives 4.
	label.DisplayAnimated(0, 4, 1.0f, 0.2f, nullptr);
	std::vector<std::string> shown;
	for (int frame = 0; frame < 6; ++frame)
	{
		app.Step(0.125);
		shown.push_back(Shown(label));
	}
	EXPECT_EQ(shown, (std::vector<std::string>{"", "0", "2", "2", "4", "4"}))
		<< "nothing during the delay, then 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4";
}

TEST_F(ValueLabelTest, SliderLabelFollowsTheSliderWhileEnabled)
{
	platform::ui::RectTransform& rect = Child(root, "Slider", {200, 20});
	auto& slider = rect.Object().AddComponent<platform::ui::Slider>();
	slider.SetMinValue(1.0f);
	slider.SetMaxValue(5.0f);
	slider.SetValue(2.0f);
	ValueLabel& current = Labelled("Current");
	ValueLabel& minimum = Labelled("Min");
	ValueLabel& maximum = Labelled("Max");
	platform::ui::RectTransform& holder = Child(root, "Holder", {1, 1});
	holder.Object().SetActive(false);
	auto& sliderLabel = holder.Object().AddComponent<SliderLabel>();
	sliderLabel.SetSlider(&slider);
	// The third label is left null, so the Max label must stay blank.
	sliderLabel.SetLabels(&current, &minimum, nullptr);
	// Enabling has to write the present values itself, because the slider was set to 2 before
	// anything listened to it.
	holder.Object().SetActive(true);
	EXPECT_EQ(Shown(minimum), "1");
	EXPECT_EQ(Shown(current), "2");
	EXPECT_EQ(Shown(maximum), "") << "a missing label is skipped";
	slider.SetValue(3.5f);
	EXPECT_EQ(Shown(current), "3.5");
	holder.Object().SetActive(false);
	slider.SetValue(4.0f);
	EXPECT_EQ(Shown(current), "3.5") << "disabled: no longer subscribed";
}

} // namespace
} // namespace OlvernLib::UI
