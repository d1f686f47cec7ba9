/*
 * Checks a drag-and-drop display that follows registered items, looks for a target under the
 * pointer in each frame and reports the drag through hooks. The tests raise an item's start and
 * stop events by hand and use MoveTo to place the pointer and run one frame. Targets and display
 * hooks append to one shared log, whose exact order is compared. A second fixture adds a scroll
 * view with an edge zone and checks that its content moves while a drag is over that zone.
 */
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "tests/ui/framework/toolkit/ToolkitTestSupport.h"
#include "ui/framework/toolkit/DragAndDropDisplay.h"
#include "ui/framework/toolkit/DragAndDropScrollHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OlvernLib::UI
{
namespace
{

using platform::math::Vector2;

// Reaches the components without a constructor argument, as AddComponent creates them. It is valid
// from the fixture's constructor to its destructor.
std::vector<std::string>* calls = nullptr;

class TestItem final : public platform::core::Component, public IDragAndDropItem
{
public:
	void AddStartsBeingDragged(DragAndDropItemCallback callback) override { starts.Add(std::move(callback)); }
	void RemoveStartsBeingDragged(const DragAndDropItemCallback& callback) override { starts.Remove(callback); }
	void AddStopsBeingDragged(DragAndDropItemCallback callback) override { stops.Add(std::move(callback)); }
	void RemoveStopsBeingDragged(const DragAndDropItemCallback& callback) override { stops.Remove(callback); }

	// Stands in for a real drag gesture: it only calls whoever has subscribed, so an unregistered
	// item starts nothing.
	void Begin() { starts.Raise(*this); }
	void End() { stops.Raise(*this); }

	// Public so that a test can count the subscribers.
	platform::runtime::MulticastDelegate<void(IDragAndDropItem&)> starts;
	platform::runtime::MulticastDelegate<void(IDragAndDropItem&)> stops;
};

class TestTarget final : public platform::core::Component, public IDragAndDropTarget
{
public:
	void OnStartsBeingTargeted() override { calls->push_back(Object().Name() + ".starts"); }
	void OnStopsBeingTargeted() override { calls->push_back(Object().Name() + ".stops"); }
};

/// A target that is also an item (an inventory slot), to check that a dragged item never targets itself.
class SlotTarget final : public platform::core::Component, public IDragAndDropTarget
{
public:
	void OnStartsBeingTargeted() override { calls->push_back("self.starts"); }
	void OnStopsBeingTargeted() override { calls->push_back("self.stops"); }
};

// Takes the pointer, offset and visual from fields that the tests set, and turns the overridden
// hooks into log entries. Only entries made through Note also store a position, so an index into
// positions is not an index into the log.
class TestDisplay final : public DragAndDropDisplay
{
public:
	Vector2 PointerPosition() const override { return pointer; }
	Vector2 TargetOffset() const override { return targetOffset; }

	Vector2 pointer;
	Vector2 targetOffset;
	platform::ui::RectTransform* displayRect = nullptr;
	platform::ui::RectTransform* visual = nullptr;
	std::vector<Vector2> positions;

protected:
	platform::ui::RectTransform& DisplayTransform() override { return *displayRect; }
	platform::ui::RectTransform* ResolveDraggedTransform(IDragAndDropItem& /*item*/) override
	{
		calls->push_back("resolve");
		return visual;
	}
	void DisposeDraggedTransform(IDragAndDropItem& /*item*/) override { calls->push_back("dispose"); }
	void OnDragStarted(Vector2 position, IDragAndDropItem& /*item*/) override { Note("started", position); }
	void OnDragCanceled(Vector2 position, IDragAndDropItem& /*item*/) override { Note("canceled", position); }
	void OnDragFinished(Vector2 position, IDragAndDropItem& /*item*/, IDragAndDropTarget& target) override
	{
		Note("finished:" + Name(target), position);
	}
	void OnTargetAquired(Vector2 position, IDragAndDropTarget& target) override
	{
		Note("aquired:" + Name(target), position);
	}
	void OnTargetLost(Vector2 position, IDragAndDropTarget& target) override { Note("lost:" + Name(target), position); }
	void OnTargetChanged(Vector2 position, IDragAndDropTarget& from, IDragAndDropTarget& to) override
	{
		Note("changed:" + Name(from) + ">" + Name(to), position);
	}

private:
	static std::string Name(IDragAndDropTarget& target)
	{
		// The interface is not derived from Component, so this casts across to the sibling base. A
		// target that is no component would throw std::bad_cast.
		return dynamic_cast<platform::core::Component&>(target).Object().Name();
	}
	void Note(const std::string& what, Vector2 position)
	{
		calls->push_back(what);
		positions.push_back(position);
	}
};

class DragAndDropTest : public Testing::ToolkitFixture
{
protected:
	DragAndDropTest()
	{
		// Set before any component exists, so that every later hook call finds the log.
		calls = &log;
		platform::ui::CreateRect("EventSystem", nullptr).Object().AddComponent<platform::ui::EventSystem>();
		platform::ui::RectTransform& rect = Child(root, "Display", {1920, 1080});
		display = &rect.Object().AddComponent<TestDisplay>();
		display->displayRect = &rect;
		display->visual = &Child(rect, "Visual", {50, 50});
		item = &Box("Item", {-600, 0}).Object().AddComponent<TestItem>();
		display->RegisterItem(*item);
	}
	// Runs before the log member is destroyed, so the global is not left pointing at a dead
	// vector.
	~DragAndDropTest() override { calls = nullptr; }

	/// A 200 x 200 image at canvas position at (the canvas is 1920 x 1080 pixels, centre (960, 540)).
	platform::ui::RectTransform& Box(const char* name, Vector2 at)
	{
		platform::ui::RectTransform& rect = Child(root, name, {200, 200});
		rect.SetAnchoredPosition(at);
		rect.Object().AddComponent<platform::ui::Image>();
		return rect;
	}
	TestTarget& Target(const char* name, Vector2 at) { return Box(name, at).Object().AddComponent<TestTarget>(); }
	/// Moves the pointer to the screen point of canvas position at and runs a frame.
	void MoveTo(Vector2 at)
	{
		// Canvas positions count from the centre and screen points from the corner: {-600, 0}
		// becomes (360, 540). The pointer has to be set before the step, because the display reads
		// it in that frame.
		display->pointer = {960 + at.x, 540 + at.y};
		app.Step();
	}

	std::vector<std::string> log;
	TestDisplay* display = nullptr;
	TestItem* item = nullptr;
};

TEST_F(DragAndDropTest, TargetsChangeInOrderAndTheDropFinishesOnTheLastOne)
{
	Target("A", {0, 0});
	Target("B", {400, 0});
	// Set directly and not through MoveTo, since Begin uses the pointer at once to place the
	// visual and no frame should run before the drag.
	display->pointer = {960 - 600, 540};
	item->Begin();
	EXPECT_TRUE(display->IsDragging());
	EXPECT_EQ(display->CurrentItem(), item);
	EXPECT_EQ(display->CurrentItemView(), item);
	EXPECT_EQ(display->DraggedTransform(), display->visual);
	EXPECT_EQ(display->visual->AnchoredPosition(), Vector2(-600, 0)) << "the visual starts under the pointer";

	MoveTo({-600, 0});
	MoveTo({0, 0});
	EXPECT_EQ(display->visual->AnchoredPosition(), Vector2(0, 0)) << "the visual follows the pointer";
	// Still inside A, which spans -100 to 100 on both axes, so this move must add nothing to the
	// log.
	MoveTo({10, 10});
	MoveTo({400, 0});
	MoveTo({400, 20});
	item->End();
	// On a change the new target is told first, then the display hook runs, and the old target is
	// told last. At the drop the target stops being targeted before the finish hook runs, and the
	// visual is disposed of at the very end.
	EXPECT_EQ(log, (std::vector<std::string>{"resolve", "started", "A.starts", "aquired:A", "B.starts",
	                                         "changed:A>B", "A.stops", "B.stops", "finished:B", "dispose"}));
	EXPECT_FALSE(display->IsDragging());
	EXPECT_EQ(display->CurrentTarget(), nullptr);
	EXPECT_EQ(display->CurrentItem(), nullptr);
	EXPECT_EQ(display->DraggedTransform(), nullptr);
}

TEST_F(DragAndDropTest, ADropWithoutTargetInTheLastFrameIsCanceled)
{
	Target("A", {0, 0});
	display->pointer = {960 - 600, 540};
	item->Begin();
	MoveTo({0, 0});
	// Free space: A ends at x -100 and y 100, so this frame loses the target.
	MoveTo({-300, 300});
	// The pointer is back over A at the end, but no pass has seen it there.
	display->pointer = {960, 540};
	item->End();
	// When a target is lost the display hook runs before the target itself is told, the reverse of
	// the order on acquiring it.
	EXPECT_EQ(log, (std::vector<std::string>{"resolve", "started", "A.starts", "aquired:A", "lost:A", "A.stops",
	                                         "canceled", "dispose"}));
}

TEST_F(DragAndDropTest, OnlyTheTopmostHitCountsAndNeverTheDraggedItemItself)
{
	Target("Under", {0, 0});
	// Added after Under at the same place, so as the later sibling it lies on top. It has no
	// target component and must still block the one beneath.
	Box("Cover", {0, 0});
	// Makes the dragged item a possible target, and the first move below leaves the pointer right
	// on it.
	item->Object().AddComponent<SlotTarget>();
	display->pointer = {960 - 600, 540};
	item->Begin();
	MoveTo({-600, 0});
	MoveTo({0, 0});
	item->End();
	EXPECT_EQ(log, (std::vector<std::string>{"resolve", "started", "canceled", "dispose"}))
		<< "neither the item's own target nor a target under another object";
}

TEST_F(DragAndDropTest, TheTargetOffsetMovesTheSearchAndTheDropButNotTheHookPositions)
{
	Target("A", {0, 40});
	display->targetOffset = {0, 40};
	display->pointer = {960 - 600, 540};
	item->Begin();
	MoveTo({0, -70}); // the target's bottom edge is at y -60: only the offset reaches it
	item->End();
	ASSERT_EQ(log, (std::vector<std::string>{"resolve", "started", "A.starts", "aquired:A", "A.stops", "finished:A",
	                                         "dispose"}));
	// Index 0 belongs to started, 1 to aquired and 2 to finished; resolve, dispose and the
	// targets' own entries store no position.
	EXPECT_EQ(display->positions[1], Vector2(960, 540 - 70)) << "targeting hooks get the pointer itself";
	// -70 + 40 = -30, which lies inside A's range from -60 to 140.
	EXPECT_EQ(display->positions[2], Vector2(960, 540 - 30)) << "the drop position includes the offset";
}

TEST_F(DragAndDropTest, RegistrationIsOnceAndUnregisteredItemsAreNotFollowed)
{
	// The fixture's constructor has already registered the item, so this is the repeated call.
	display->RegisterItem(*item);
	EXPECT_EQ(item->starts.Count(), 1u);
	display->UnregisterItem(*item);
	// A second removal must change nothing.
	display->UnregisterItem(*item);
	EXPECT_EQ(item->starts.Count(), 0u);
	item->Begin();
	EXPECT_FALSE(display->IsDragging());
}

class ScrollHelperTest : public DragAndDropTest
{
protected:
	ScrollHelperTest()
	{
		platform::ui::RectTransform& viewport = Child(root, "Viewport", {400, 400});
		content = &Child(viewport, "Content", {400, 1000});
		// Anchors and pivot at the top edge make the anchored y read as the scroll distance: 0
		// shows the top of the content, and 1000 - 400 = 600 shows its end.
		content->SetAnchorMin({0.5f, 1});
		content->SetAnchorMax({0.5f, 1});
		content->SetPivot({0.5f, 1});
		scroll = &viewport.Object().AddComponent<platform::ui::ScrollRect>();
		scroll->SetContent(content);
		scroll->SetViewport(&viewport);
		// The edge zone: the lower 100 units of the viewport.
		platform::ui::RectTransform& zone = Child(viewport, "BottomZone", {400, 100});
		// Centred at -150 with a height of 100, the zone covers y -200 to -100. The test's pointer
		// at -180 is inside it and the one at 0 is outside.
		zone.SetAnchoredPosition({0, -150});
		helper = &zone.Object().AddComponent<DragAndDropScrollHelper>();
		helper->SetScroll(scroll);
		helper->SetDisplay(display);
		helper->SetVerticalDirection(DragAndDropScrollHelper::VerticalDirection::Down);
	}

	platform::ui::RectTransform* content = nullptr;
	platform::ui::ScrollRect* scroll = nullptr;
	DragAndDropScrollHelper* helper = nullptr;
};

TEST_F(ScrollHelperTest, ScrollsWhileDraggingInsideTheZoneAndStopsAtTheEndOfTheContent)
{
	MoveTo({0, -180});
	EXPECT_EQ(content->AnchoredPosition().y, 0.0f) << "no drag, no scroll";
	display->pointer = {960, 540 - 180};
	// The pointer is in the zone here, but it moves out before the next frame runs, so the content
	// must stay where it is.
	item->Begin();
	MoveTo({0, 0});
	EXPECT_EQ(content->AnchoredPosition().y, 0.0f) << "outside the zone";
	MoveTo({0, -180});
	const float first = content->AnchoredPosition().y;
	EXPECT_GT(first, 0.0f) << "Down moves the content up, showing what lies below";
	EXPECT_NEAR(first, 200.0f / 60.0f, 0.5f) << "speed 200 per second at curve value 1";
	// Ten seconds at 200 units per second would be 2000 units, far more than the 600 available, so
	// the end value comes from the clamp.
	StepSeconds(10.0);
	EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 600.0f) << "clamped to content minus viewport, not the viewport";

	helper->SetVerticalDirection(DragAndDropScrollHelper::VerticalDirection::Up);
	StepSeconds(10.0);
	EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f) << "and never below 0";
	item->End();
}

} // namespace
} // namespace OlvernLib::UI
