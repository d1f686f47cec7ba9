/*
 * Checks how the EventSystem turns pointer positions and phases into hits and handler calls.
 * Images are placed at known canvas pixels, raw pointer events are fed in, and a recording
 * component writes what its object receives into a log shared by the whole test, so the order
 * across objects can be compared too. Raycast tests read the list of hits directly; the others
 * cover bubbling to a parent, drag recognition, separate fingers, keys for the selected object and
 * a second event system. The objects are laid out by app.Step() before they are probed.
 */
#include "platform/ui/EventSystem.h"

#include "UiTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui
{
namespace
{

using math::Vector2;
using testing::UiFixture;

/// Records every pointer event it receives as "<object>:<kind>", into a shared log.
class Recorder final : public core::Component,
					   public IPointerDownHandler,
					   public IPointerUpHandler,
					   public IPointerClickHandler,
					   public IPointerEnterHandler,
					   public IPointerExitHandler,
					   public IBeginDragHandler,
					   public IDragHandler,
					   public IEndDragHandler,
					   public ISubmitHandler,
					   public ICancelHandler
{
public:
	// Holds a reference, so several recorders can write into one log in the order the events
	// arrive. The vector must outlive the component.
	explicit Recorder(std::vector<std::string>& sharedLog) : log(sharedLog) {}

	void OnPointerDown(PointerEventData& data) override { Note("down", data); }
	void OnPointerUp(PointerEventData& data) override { Note("up", data); }
	void OnPointerClick(PointerEventData& data) override { Note("click", data); }
	void OnPointerEnter(PointerEventData& data) override { Note("enter", data); }
	void OnPointerExit(PointerEventData& data) override { Note("exit", data); }
	void OnBeginDrag(PointerEventData& data) override { Note("begin", data); }
	void OnDrag(PointerEventData& data) override
	{
		Note("drag", data);
		// The sum of the deltas lets a test check that no movement was lost or counted twice
		// between drag events.
		dragged += data.Delta;
	}
	void OnEndDrag(PointerEventData& data) override { Note("end", data); }
	void OnSubmit() override { log.push_back(Object().Name() + ":submit"); }
	void OnCancel() override { log.push_back(Object().Name() + ":back"); }

	Vector2 dragged;

private:
	// A mouse id is negative and leaves no suffix, while finger 0 gives an entry such as
	// "Stick:down#0".
	void Note(const char* kind, const PointerEventData& data)
	{
		std::string entry = Object().Name();
		entry.append(":").append(kind);
		if (data.PointerId >= 0)
		{
			entry.append("#").append(std::to_string(data.PointerId));
		}
		log.push_back(std::move(entry));
	}
	std::vector<std::string>& log;
};

class EventFixture : public UiFixture
{
protected:
	EventFixture() { events = &CreateRect("EventSystem", nullptr).Object().AddComponent<EventSystem>(); }

	/// A 200x200 image centred at the canvas point at (pixels: the canvas is 1920x1080 at scale 1).
	RectTransform& Target(RectTransform& parent, const char* name, Vector2 at)
	{
		RectTransform& rect = Child(parent, name, {200, 200});
		// Both anchors sit on the lower left corner of the parent, so the position is measured
		// from there. For a child of another target, {100, 100} is therefore the middle of its
		// 200x200 parent and not a canvas pixel.
		rect.SetAnchorMin({0, 0});
		rect.SetAnchorMax({0, 0});
		rect.SetAnchoredPosition(at);
		rect.Object().AddComponent<Image>();
		return rect;
	}
	void Pointer(int id, Vector2 at, PointerPhase phase, PointerButton button)
	{
		events->ProcessPointer({id, at, phase, button});
	}
	void Tap(int id, Vector2 at)
	{
		Pointer(id, at, PointerPhase::Down, PointerButton::Left);
		Pointer(id, at, PointerPhase::Up, PointerButton::Left);
	}
	std::vector<std::string> Names(Vector2 at) const
	{
		std::vector<std::string> names;
		// The order of RaycastAll is kept, so comparing the result also checks which object is in
		// front.
		for (const RaycastResult& hit : events->RaycastAll(at))
		{
			names.push_back(hit.GameObject->Name());
		}
		return names;
	}

	EventSystem* events = nullptr;
	std::vector<std::string> log;
};

// Canvases are ordered by sorting order first and siblings by position, later ones in front. Back
// covers x 400..600, Front 450..650, and Popup and Floor 420..620, so at 520 all four are hit.
TEST_F(EventFixture, RaycastIsNearestFirstAcrossCanvasesAndSiblings)
{
	Target(root, "Back", {500, 500});
	Target(root, "Front", {550, 500});
	Canvas& overlay = CreateCanvas("Overlay", 10);
	Target(*RectOf(overlay.Object()), "Popup", {520, 500});
	Canvas& under = CreateCanvas("Under", -5);
	Target(*RectOf(under.Object()), "Floor", {520, 500});
	app.Step();
	EXPECT_EQ(Names({520, 500}), (std::vector<std::string>{"Popup", "Front", "Back", "Floor"}));
	// 420 is exactly the left edge of Popup and Floor, and that edge counts as inside. Front
	// starts at 450 and drops out.
	EXPECT_EQ(Names({420, 500}), (std::vector<std::string>{"Popup", "Back", "Floor"}));
	EXPECT_TRUE(Names({100, 100}).empty());

	// The new order applies to the next raycast without a frame in between: -10 puts the popup
	// below the canvas at -5.
	overlay.SetSortingOrder(-10);
	EXPECT_EQ(Names({520, 500}), (std::vector<std::string>{"Front", "Back", "Floor", "Popup"}));
}

// Takes the filters one after another on the same objects. A filtered object does not stop the
// ray; what lies behind it is still reported. State carries over between the steps, so their order
// matters.
TEST_F(EventFixture, RaycastRespectsTargetsGroupsMasksAndAlpha)
{
	RectTransform& back = Target(root, "Back", {500, 500});
	RectTransform& panel = Target(root, "Panel", {500, 500});
	RectTransform& button = Target(panel, "Button", {100, 100}); // centred in the panel
	app.Step();
	EXPECT_EQ(Names({500, 500}), (std::vector<std::string>{"Button", "Panel", "Back"}));

	button.Object().GetComponent<Image>()->SetRaycastTarget(false);
	EXPECT_EQ(Names({500, 500}), (std::vector<std::string>{"Panel", "Back"}));
	button.Object().GetComponent<Image>()->SetRaycastTarget(true);

	auto& group = panel.Object().AddComponent<CanvasGroup>();
	// The setting covers the whole subtree, so the button disappears together with the panel.
	group.SetBlocksRaycasts(false);
	EXPECT_EQ(Names({500, 500}), (std::vector<std::string>{"Back"}));
	auto& inner = button.Object().AddComponent<CanvasGroup>();
	// The button's own group cuts it off from the panel's group, which makes it hittable again
	// while the panel stays transparent to rays.
	inner.SetIgnoreParentGroups(true);
	EXPECT_EQ(Names({500, 500}), (std::vector<std::string>{"Button", "Back"}));
	group.SetBlocksRaycasts(true);

	// A 100 wide mask clips the right half of a 200 wide child.
	RectTransform& masked = Target(root, "Masked", {1000, 500});
	masked.Object().AddComponent<RectMask2D>();
	masked.SetSizeDelta({100, 200});
	// The mask now covers x 900..1000. Wide is centred on its right edge and covers 900..1100.
	masked.SetAnchoredPosition({950, 500});
	RectTransform& wide = Target(masked, "Wide", {0, 0});
	wide.SetAnchorMin({0.5f, 0.5f});
	wide.SetAnchorMax({0.5f, 0.5f});
	wide.SetAnchoredPosition({50, 0});
	app.Step();
	EXPECT_EQ(Names({990, 500}), (std::vector<std::string>{"Wide", "Masked"}));
	// 1050 lies inside Wide but outside the mask, so neither is hit.
	EXPECT_TRUE(Names({1050, 500}).empty());

	// An alpha threshold lets transparent pixels through: left half opaque, right half clear.
	auto sprite = std::make_shared<Sprite>();
	sprite->PixelRect = {0, 0, 2, 1};
	// One row of two pixels stretched over x 400..600. The point at 450 falls on the opaque pixel,
	// the one at 590 on the clear pixel with alpha 0, which is under the threshold.
	sprite->Alpha = {255, 0};
	Image& image = *back.Object().GetComponent<Image>();
	image.SetSprite(sprite);
	image.SetAlphaHitTestMinimumThreshold(0.01f);
	EXPECT_EQ(Names({450, 500}), (std::vector<std::string>{"Button", "Panel", "Back"}));
	EXPECT_EQ(Names({590, 500}), (std::vector<std::string>{"Button", "Panel"}));
}

// A graphic that draws nothing can still be a raycast target and pass events to a handler on its
// own object.
TEST_F(EventFixture, InvisibleRaycastOnlyGraphicCatchesPointers)
{
	RectTransform& blocker = Child(root, "Blocker", {300, 300});
	auto& graphic = blocker.Object().AddComponent<RaycastOnlyGraphic>();
	blocker.Object().AddComponent<Recorder>(log);
	app.Step();
	EXPECT_FALSE(graphic.DrawsGeometry());
	Tap(-1, {960, 540});
	EXPECT_EQ(log, (std::vector<std::string>{"Blocker:enter", "Blocker:down", "Blocker:up", "Blocker:click"}));
}

// The label covers the panel and is hit first but has no handler, so the events climb to the
// panel. A right press gives down and up but no click.
TEST_F(EventFixture, ClickGoesToFirstHandlerUpTheHierarchyLeftButtonOnly)
{
	RectTransform& panel = Target(root, "Panel", {500, 500});
	panel.Object().AddComponent<Recorder>(log);
	Target(panel, "Label", {100, 100});
	app.Step();
	Tap(-1, {500, 500});
	EXPECT_EQ(log, (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click"}));
	log.clear();
	Pointer(-1, {500, 500}, PointerPhase::Down, PointerButton::Right);
	Pointer(-1, {500, 500}, PointerPhase::Up, PointerButton::Right);
	EXPECT_EQ(log, (std::vector<std::string>{"Panel:down", "Panel:up"}));
	log.clear();
	// Released elsewhere: the move became a drag, and no click follows.
	Pointer(-1, {500, 500}, PointerPhase::Down, PointerButton::Left);
	// There is no Move in between, so the Up event itself has to handle the jump first. That is
	// why begin and drag come before up. No enter is logged because the pointer was already over
	// the panel.
	Pointer(-1, {1500, 900}, PointerPhase::Up, PointerButton::Left);
	EXPECT_EQ(log, (std::vector<std::string>{"Panel:down", "Panel:begin", "Panel:drag", "Panel:up", "Panel:end",
	                                         "Panel:exit"}));
}

// A move of 9 pixels is not yet a drag; 12 from the press point is. On release, up comes before
// end, and a finger also leaves the object, unlike the mouse after a plain tap.
TEST_F(EventFixture, DragStartsAfterTenPixelsAndSuppressesClick)
{
	RectTransform& stick = Target(root, "Stick", {500, 500});
	auto& recorder = stick.Object().AddComponent<Recorder>(log);
	app.Step();
	Pointer(0, {500, 500}, PointerPhase::Down, PointerButton::Left);
	Pointer(0, {509, 500}, PointerPhase::Move, PointerButton::Left);
	EXPECT_EQ(log, (std::vector<std::string>{"Stick:enter#0", "Stick:down#0"}));
	Pointer(0, {512, 500}, PointerPhase::Move, PointerButton::Left);
	Pointer(0, {520, 505}, PointerPhase::Move, PointerButton::Left);
	Pointer(0, {520, 505}, PointerPhase::Up, PointerButton::Left);
	EXPECT_EQ(log, (std::vector<std::string>{"Stick:enter#0", "Stick:down#0", "Stick:begin#0", "Stick:drag#0",
	                                         "Stick:drag#0", "Stick:up#0", "Stick:end#0", "Stick:exit#0"}));
	// The first drag carries the whole 12 pixels from the press and the second adds {8, 5}, which
	// makes {20, 5}. Counting only from the last move would give 11 in x.
	EXPECT_EQ(recorder.dragged, (Vector2{20, 5}));
}

// The object that was pressed keeps receiving the drag of its finger, whatever lies below the
// finger later. Data is kept per pointer id, so two drags can run at once.
TEST_F(EventFixture, EachFingerKeepsItsOwnTarget)
{
	RectTransform& left = Target(root, "Left", {300, 300});
	RectTransform& right = Target(root, "Right", {1500, 300});
	auto& leftRecorder = left.Object().AddComponent<Recorder>(log);
	auto& rightRecorder = right.Object().AddComponent<Recorder>(log);
	app.Step();
	Pointer(0, {300, 300}, PointerPhase::Down, PointerButton::Left);
	Pointer(1, {1500, 300}, PointerPhase::Down, PointerButton::Left);
	// Finger 0 wanders over the right stick: its drag still belongs to the left one.
	Pointer(0, {1500, 320}, PointerPhase::Move, PointerButton::Left);
	Pointer(1, {1450, 300}, PointerPhase::Move, PointerButton::Left);
	Pointer(0, {1500, 320}, PointerPhase::Up, PointerButton::Left);
	// From (300, 300) to (1500, 320) in a single move. The right recorder's sum stays free of it.
	EXPECT_EQ(leftRecorder.dragged, (Vector2{1200, 20}));
	EXPECT_EQ(rightRecorder.dragged, (Vector2{-50, 0}));
	const PointerEventData* second = events->PointerData(1);
	ASSERT_NE(second, nullptr);
	EXPECT_TRUE(second->Dragging);
	EXPECT_EQ(second->PointerDrag.Get(), &right.Object());
	// The data of a lifted finger can still be read, with its drag marked as finished.
	EXPECT_FALSE(events->PointerData(0)->Dragging);
}

// Keys have no position, so they go to the selected object, and with no selection they have no
// effect. OnCancel is logged as "back".
TEST_F(EventFixture, SubmitAndBackGoToTheSelectedObject)
{
	RectTransform& field = Target(root, "Field", {500, 500});
	field.Object().AddComponent<Recorder>(log);
	app.Step();
	events->ProcessKey(UiKey::Submit); // nothing selected
	EXPECT_TRUE(log.empty());
	events->SetSelectedGameObject(&field.Object());
	events->ProcessKey(UiKey::Submit);
	events->ProcessKey(UiKey::Back);
	EXPECT_EQ(log, (std::vector<std::string>{"Field:submit", "Field:back"}));
}

TEST_F(EventFixture, SecondEventSystemIsIgnoredWithWarning)
{
	// Must exist before the second system is added, or its warning would not be captured.
	core::LogCapture capture;
	auto& second = CreateRect("Second", nullptr).Object().AddComponent<EventSystem>();
	EXPECT_EQ(EventSystem::Current(), events);
	EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "another event system"));
	RectTransform& target = Target(root, "Target", {500, 500});
	target.Object().AddComponent<Recorder>(log);
	app.Step();
	// The press is right on the target, so the empty log shows that the second system handles no
	// input while the first is current.
	second.ProcessPointer({-1, {500, 500}, PointerPhase::Down, PointerButton::Left});
	EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace platform::ui
