/*
 * Checks how a touch area sorts a drag into held or passed on, depending on how long the pointer
 * rested before the drag began. Pointer phases go through the event system, time advances in
 * quarter second frames, and the resolver's six events land in one log. Comparing the whole log
 * checks the order, the pointer id and the position together, and also that no further event was
 * raised.
 */
#include "ui/match/controls/DragHoldPassResolver.h"

#include "ControlsTestSupport.h"
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarnok::UI
{
namespace
{

using platform::math::Vector2;
using platform::ui::PointerInput;
using platform::ui::PointerPhase;

/// A 300x300 touch area at the canvas centre with the resolver (hold 2 s unless the test says otherwise).
std::string ResolverTemplate(const std::string& fields)
{
	// The fields are inserted right behind the type, so the text has to be empty or begin with a
	// comma to keep the JSON valid.
	return R"({"objects": [{"name": "ItemCard", "rect": {"sizeDelta": [300, 300]},
		"components": [{"type": "VoidGraphic"}, {"type": "DragHoldPassResolver")" +
	       fields + "}]}]}";
}

/// Pointers go through the event system; every event of the resolver is logged as "<event>#<pointer>@x,y".
class DragHoldPassResolverTest : public testing::ControlsFixture
{
protected:
	DragHoldPassResolver& MakeResolver(const std::string& fields)
	{
		DragHoldPassResolver& made = *Make(ResolverTemplate(fields)).GetComponent<DragHoldPassResolver>();
		const std::pair<DragHoldPassResolver::DragEvent*, const char*> events[] = {
			{&made.OnBeginDragHolded, "beginHolded"}, {&made.OnBeginDragPassed, "beginPassed"},
			{&made.OnDragHolded, "dragHolded"},       {&made.OnDragPassed, "dragPassed"},
			{&made.OnEndDragHolded, "endHolded"},     {&made.OnEndDragPassed, "endPassed"}};
		for (const auto& [event, name] : events)
		{
			// The handler gets its own copy of the name, and the positions are cut to whole pixels
			// so that they compare as text.
			event->AddCallable(
				[this, name = std::string(name)](platform::ui::PointerEventData& data)
				{
					log.push_back(name + "#" + std::to_string(data.PointerId) + "@" +
				                  std::to_string(static_cast<int>(data.Position.x)) + "," +
				                  std::to_string(static_cast<int>(data.Position.y)));
				});
		}
		return made;
	}
	void Send(int pointer, Vector2 offset, PointerPhase phase)
	{
		// The offset is in pixels from the screen centre (960, 540), so {0, 40} is logged as
		// 960,580.
		eventSystem->ProcessPointer(PointerInput{pointer, Centre() + offset, phase});
	}
	/// Frames of a quarter second (exact in binary, so sums of them are too).
	void Hold(int quarters)
	{
		for (int frame = 0; frame < quarters; ++frame)
		{
			app.Step(0.25);
		}
	}

	std::vector<std::string> log;
};

TEST_F(DragHoldPassResolverTest, ADragThatBeginsWithinTheHoldIsPassedOn)
{
	MakeResolver("");
	Send(0, {0, 0}, PointerPhase::Down);
	// 1.75 s, just short of the 2 s interval.
	Hold(7);
	Send(0, {0, 40}, PointerPhase::Move);
	Send(0, {0, 80}, PointerPhase::Move);
	// Brings the press to 3.75 s in all, well past the interval, yet the drag that has begun is
	// not turned into a held one.
	Hold(8);
	Send(0, {0, 80}, PointerPhase::Up);
	EXPECT_EQ(log, (std::vector<std::string>{"beginPassed#0@960,580", "dragPassed#0@960,580", "dragPassed#0@960,620",
	                                         "endPassed#0@960,620"}))
		<< "a drag under way keeps its side however long it lasts";
}

TEST_F(DragHoldPassResolverTest, AHoldLongerThanTheIntervalBeginsTheHeldDragAtTheHoldingPointer)
{
	const DragHoldPassResolver& resolver = MakeResolver("");
	Send(-1, {-500, -400}, PointerPhase::Move); // the mouse rests elsewhere
	Send(3, {20, -10}, PointerPhase::Down);
	Send(4, {-30, 30}, PointerPhase::Down); // a second finger on the card does not take the hold over
	// Eight quarters are exactly 2 s. The hold needs more than the interval, so it takes the ninth
	// frame to perform it.
	Hold(8);
	EXPECT_FALSE(resolver.HoldPerformed()) << "exactly the interval does not count yet";
	EXPECT_TRUE(log.empty());
	Hold(1);
	EXPECT_TRUE(resolver.HoldPerformed());
	EXPECT_EQ(log, (std::vector<std::string>{"beginHolded#3@980,530"}));

	// The drag has already begun through the hold, so this move logs only dragHolded and no second
	// beginHolded.
	Send(3, {20, 40}, PointerPhase::Move); // the event system's own begin-drag comes now
	Send(3, {20, 60}, PointerPhase::Move);
	Send(3, {20, 60}, PointerPhase::Up);
	EXPECT_EQ(log, (std::vector<std::string>{"beginHolded#3@980,530", "dragHolded#3@980,580", "dragHolded#3@980,600",
	                                         "endHolded#3@980,600"}));
	EXPECT_FALSE(resolver.HoldPerformed());
	EXPECT_FALSE(resolver.IsDragged());
	EXPECT_FALSE(resolver.IsPressed());
}

TEST_F(DragHoldPassResolverTest, WithoutBeginningByItselfTheHoldDecidesTheNextDrag)
{
	const DragHoldPassResolver& resolver = MakeResolver(R"(, "beginDragOnHoldPerformed": false, "holdInterval": 0.5)");
	Send(0, {0, 0}, PointerPhase::Down);
	// 0.75 s is past the 0.5 s interval, so the hold counts although no event has been raised.
	Hold(3);
	EXPECT_TRUE(resolver.HoldPerformed());
	EXPECT_TRUE(log.empty()) << "no drag begins by itself";
	Send(0, {40, 0}, PointerPhase::Move);
	Send(0, {40, 0}, PointerPhase::Up);
	EXPECT_EQ(log,
	          (std::vector<std::string>{"beginHolded#0@1000,540", "dragHolded#0@1000,540", "endHolded#0@1000,540"}));

	// Emptied so that front() below is the first event of the new presses. The first of them is
	// released without a move and logs nothing.
	log.clear();
	Send(0, {0, 0}, PointerPhase::Down);
	Hold(1);
	Send(0, {0, 0}, PointerPhase::Up);
	Send(0, {0, 0}, PointerPhase::Down);
	Hold(1);
	Send(0, {-40, 0}, PointerPhase::Move);
	EXPECT_EQ(log.front(), "beginPassed#0@920,540") << "the release reset the hold time";
}

} // namespace
} // namespace Zarnok::UI
