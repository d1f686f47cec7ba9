/*
 * Checks bars that show a fill value: image and slider bars with a foreground and a trailing tint,
 * and a bar made of separate segments. The tests build the components under the fixture's root,
 * request a fill, step the frame loop and compare what is shown. The segments write to one log in
 * the fixture, so both the order of changes and the end state can be checked. Many assertions hold
 * only at their point in simulated time, so moving a step or a request changes what is tested.
 */
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "tests/ui/framework/toolkit/ToolkitTestSupport.h"
#include "ui/framework/toolkit/DiscreteBarSegment.h"
#include "ui/framework/toolkit/ImageBar.h"
#include "ui/framework/toolkit/ImageDiscreteBar.h"
#include "ui/framework/toolkit/ImageDiscreteBarSegment.h"
#include "ui/framework/toolkit/SliderBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OlvernLib::UI
{
namespace
{

using platform::ui::Image;

/// A segment that logs every change as "<index>+" (filled) or "<index>-" (emptied).
class RecordingSegment final : public DiscreteBarSegment
{
public:
	void SetImmediate(bool value) override
	{
		log->push_back(std::to_string(index) + (value ? "+" : "-"));
		filled = value;
	}
	// The duration is dropped, so a segment flips as soon as the bar reaches it and the log shows
	// the timing of the bar's walk alone.
	void SetAnimated(bool value, float /*duration*/) override { SetImmediate(value); }

	// Must be set before the first change, because SetImmediate dereferences it without a check.
	std::vector<std::string>* log = nullptr;
	int index = 0;
	bool filled = false;
};

class BarTest : public Testing::ToolkitFixture
{
protected:
	Image& FillImage(const char* name)
	{
		Image& image = Child(root, name, {100, 10}).Object().AddComponent<Image>();
		image.SetType(Image::Type::Filled);
		image.SetFillMethod(Image::FillMethod::Horizontal);
		return image;
	}

	// Each segment gets its log and index before SetSegments hands the list to the bar, so a
	// change made in that call would already be logged under the right index.
	ImageDiscreteBar& Segmented(int count)
	{
		ImageDiscreteBar& bar = Child(root, "Segments", {100, 10}).Object().AddComponent<ImageDiscreteBar>();
		std::vector<DiscreteBarSegment*> list;
		for (int index = 0; index < count; ++index)
		{
			auto& segment = Child(*platform::ui::RectOf(bar.Object()), "Segment", {10, 10})
			                    .Object()
			                    .AddComponent<RecordingSegment>();
			segment.log = &log;
			segment.index = index;
			list.push_back(&segment);
		}
		bar.SetSegments(list);
		// Kept so that FilledCount can ask the segments themselves, independently of the count the
		// bar reports.
		segments = list;
		return bar;
	}

	int FilledCount() const
	{
		int count = 0;
		for (DiscreteBarSegment* segment : segments)
		{
			// The cast holds because Segmented puts nothing but RecordingSegment objects into the
			// list.
			count += static_cast<RecordingSegment*>(segment)->filled ? 1 : 0;
		}
		return count;
	}

	std::vector<std::string> log;
	std::vector<DiscreteBarSegment*> segments;
};

TEST_F(BarTest, AnimatedImageBarLeavesTheTintBehindADropAndLeadsARiseWithIt)
{
	Image& foreground = FillImage("Foreground");
	Image& tint = FillImage("Tint");
	ImageBar& bar = root.Object().AddComponent<ImageBar>();
	bar.SetForegroundImage(&foreground);
	bar.SetTintImage(&tint);
	bar.FillImmediate(0.8f);
	EXPECT_FLOAT_EQ(foreground.FillAmount(), 0.8f);
	EXPECT_FLOAT_EQ(tint.FillAmount(), 0.8f);

	// The arguments are the target fill, the duration and the delay, both times in seconds.
	bar.FillAnimated(0.3f, 1.0f, 0.0f);
	EXPECT_FLOAT_EQ(foreground.FillAmount(), 0.3f) << "the foreground drops at once";
	StepSeconds(0.5);
	EXPECT_LT(tint.FillAmount(), 0.8f) << "the tint slides down";
	EXPECT_GT(tint.FillAmount(), 0.3f);
	// 0.5 + 0.6 = 1.1 s, a little past the 1 s duration, so the slide has ended even if a frame
	// falls just short.
	StepSeconds(0.6);
	EXPECT_FLOAT_EQ(tint.FillAmount(), 0.3f);

	bar.FillAnimated(0.6f, 1.0f, 0.0f);
	EXPECT_FLOAT_EQ(tint.FillAmount(), 0.6f) << "the tint leads a rise";
	EXPECT_FLOAT_EQ(foreground.FillAmount(), 0.3f);
	// Stops halfway through the rise on purpose: the next request must arrive while this one is
	// still running.
	StepSeconds(0.5);
	EXPECT_GT(foreground.FillAmount(), 0.3f) << "the foreground slides up";
	EXPECT_LT(foreground.FillAmount(), 0.6f);

	// A new fill first completes the running one, then starts from its end.
	bar.FillAnimated(0.1f, 1.0f, 0.0f);
	EXPECT_FLOAT_EQ(foreground.FillAmount(), 0.1f);
	EXPECT_FLOAT_EQ(tint.FillAmount(), 0.6f) << "the rise was completed before the drop began";
	StepSeconds(1.1);
	EXPECT_FLOAT_EQ(tint.FillAmount(), 0.1f);
}

TEST_F(BarTest, AnimatedFillWaitsForItsDelayAndDisablingCompletesIt)
{
	Image& foreground = FillImage("Foreground");
	// The bar sits on its own object beside the foreground, so deactivating it later leaves the
	// image's object active.
	ImageBar& bar = Child(root, "Bar", {1, 1}).Object().AddComponent<ImageBar>();
	bar.SetForegroundImage(&foreground);
	bar.FillImmediate(0.0f);
	bar.FillAnimated(1.0f, 0.5f, 0.5f);
	// 0.45 s is still inside the 0.5 s delay. The next step brings the total to 0.75 s, halfway
	// through the 0.5 s movement, so the fill lies strictly between 0 and 1.
	StepSeconds(0.45);
	EXPECT_FLOAT_EQ(foreground.FillAmount(), 0.0f) << "without a tint the foreground moves, after the delay";
	StepSeconds(0.3);
	EXPECT_GT(foreground.FillAmount(), 0.0f);
	EXPECT_LT(foreground.FillAmount(), 1.0f);
	bar.Object().SetActive(false);
	EXPECT_FLOAT_EQ(foreground.FillAmount(), 1.0f);
}

TEST_F(BarTest, SliderBarMovesItsSlidersLikeTheImageBarItsFills)
{
	auto& foreground = Child(root, "Foreground", {100, 10}).Object().AddComponent<platform::ui::Slider>();
	auto& tint = Child(root, "Tint", {100, 10}).Object().AddComponent<platform::ui::Slider>();
	SliderBar& bar = Child(root, "Bar", {1, 1}).Object().AddComponent<SliderBar>();
	bar.SetForegroundSlider(&foreground);
	bar.SetTintSlider(&tint);
	bar.FillImmediate(0.8f);
	// No frame runs before the two checks below, so they see the foreground already at its target
	// and the tint still at the old 0.8.
	bar.FillAnimated(0.2f, 1.0f, 0.0f);
	EXPECT_FLOAT_EQ(foreground.Value(), 0.2f);
	EXPECT_FLOAT_EQ(tint.Value(), 0.8f);
	StepSeconds(1.1);
	EXPECT_FLOAT_EQ(tint.Value(), 0.2f);
}

TEST_F(BarTest, DiscreteBarLightsCeilOfTheFillAndChangesSegmentsInOrder)
{
	ImageDiscreteBar& bar = Segmented(10);
	// The lit count is the fill times 10, rounded up: 0.01 gives 0.1 and lights 1, 0.91 gives 9.1
	// and lights 10. The 0.9 case must stay at 9, so a float error that pushed the product just
	// above 9 would show here.
	const struct
	{
		float fill;
		int lit;
	} cases[] = {{0.01f, 1}, {0.0f, 0}, {0.5f, 5}, {1.0f, 10}, {0.91f, 10}, {0.9f, 9}};
	for (const auto& c : cases)
	{
		bar.FillImmediate(c.fill);
		EXPECT_EQ(FilledCount(), c.lit) << "fill " << c.fill;
		EXPECT_EQ(bar.LastFilledCount(), c.lit);
	}

	// An int is a number of segments while a float is a fraction: 5 lights five segments, whereas
	// 0.5f lit five out of ten above.
	bar.FillImmediate(5);
	log.clear();
	bar.FillImmediate(2);
	// From 5 to 2 the highest index goes first, and filling later starts at the lowest, so the lit
	// segments stay one unbroken run from index 0. Segments whose state stays the same are not
	// called.
	EXPECT_EQ(log, (std::vector<std::string>{"4-", "3-", "2-"}));
	log.clear();
	bar.FillImmediate(0);
	EXPECT_EQ(log, (std::vector<std::string>{"1-", "0-"}));
	log.clear();
	bar.FillImmediate(3);
	EXPECT_EQ(log, (std::vector<std::string>{"0+", "1+", "2+"}));
	bar.FillImmediate(25);
	EXPECT_EQ(FilledCount(), 10) << "a count beyond the segments fills them all";
}

TEST_F(BarTest, AnimatedDiscreteFillTakesAtMostAFramePerSegment)
{
	ImageDiscreteBar& bar = Segmented(4);
	app.Step(); // fills are asked for inside frames, where the frame time is known
	bar.FillAnimated(4, 0.0f, 0.0f);
	EXPECT_EQ(bar.LastFilledCount(), 4) << "the count is taken at once";
	EXPECT_EQ(FilledCount(), 4) << "with duration 0 every segment changes in the same frame";

	// A long duration: one segment per frame.
	bar.FillAnimated(0, 10.0f, 0.0f);
	EXPECT_EQ(FilledCount(), 3) << "the first segment changes when the routine starts";
	app.Step();
	EXPECT_EQ(FilledCount(), 2);
	// Together with the earlier step, three frames empty the last three segments: the 10 s
	// duration does not spread the changes out.
	app.Step();
	app.Step();
	EXPECT_EQ(FilledCount(), 0);

	// A restart stops the running walk; the new one starts from the count last requested.
	bar.FillAnimated(4, 10.0f, 0.0f);
	bar.FillAnimated(1, 10.0f, 1.0f);
	StepSeconds(0.5);
	EXPECT_EQ(FilledCount(), 1) << "the walk to 4 stopped after its first segment; the new one waits its delay";
	log.clear();
	StepSeconds(1.0);
	// The walk starts from the requested 4, not from the single lit segment, so 3, 2 and 1 are
	// told to empty although they were never filled.
	EXPECT_EQ(log, (std::vector<std::string>{"3-", "2-", "1-"}));
	EXPECT_EQ(FilledCount(), 1);
}

TEST_F(BarTest, ImageSegmentSwapsItsSpriteHalfwayAndScalesBackToOne)
{
	// Two blank sprites are enough, because the checks compare pointers and not pictures.
	auto filled = std::make_shared<platform::ui::Sprite>();
	auto empty = std::make_shared<platform::ui::Sprite>();
	platform::ui::RectTransform& rect = Child(root, "Segment", {10, 10});
	Image& image = rect.Object().AddComponent<Image>();
	auto& segment = rect.Object().AddComponent<ImageDiscreteBarSegment>();
	segment.SetImage(&image);
	segment.SetSprites(filled, empty);
	segment.SetImmediate(false);
	EXPECT_EQ(image.GetSprite(), empty);

	segment.SetAnimated(true, 1.0f);
	// The steps add up to 0.25, 0.55 and 1.1 s: before the halfway swap at 0.5 s, just after it,
	// and past the end of the pulse.
	StepSeconds(0.25);
	EXPECT_EQ(image.GetSprite(), empty);
	EXPECT_GT(rect.LocalScale().x, 1.0f);
	StepSeconds(0.3);
	EXPECT_EQ(image.GetSprite(), filled) << "swapped at half the duration";
	StepSeconds(0.55);
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.0f) << "the pulse ends at its normal size";

	segment.SetAnimated(false, 1.0f);
	// Follows with no frame in between, so the swap to the empty sprite is still pending. Stepping
	// a full second then passes the moment at which it would have happened.
	segment.SetImmediate(true);
	StepSeconds(1.0);
	EXPECT_EQ(image.GetSprite(), filled) << "an immediate set cancels the pending swap";
}

} // namespace
} // namespace OlvernLib::UI
