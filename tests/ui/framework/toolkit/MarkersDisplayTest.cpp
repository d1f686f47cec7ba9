/*
 * Checks a display that gives marker entries a widget, puts it on the entry's projected point or,
 * off screen, on the edge of a compass rectangle, and removes it when the entry is hidden or
 * obscured. The tests place entries in the scene, run a frame so the display makes its pass, and
 * look the widget up by its entry. The test display creates and destroys the widgets, while the
 * test widgets record the modes, angle and distance they are given. A pass may destroy a widget,
 * so it is looked up afresh after a step.
 */
#include "ui/framework/toolkit/MarkersDisplay.h"

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "tests/ui/framework/toolkit/ToolkitTestSupport.h"
#include "ui/framework/toolkit/MarkerWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OlvernLib::UI
{
namespace
{

using platform::math::Vector2;
using platform::math::Vector3;

class TestEntry : public MarkerEntry
{
public:
	MarkerModes Modes() const override { return modes; }
	// Pivot and widget position are both the object's own position, so moving the transform moves
	// the measured point and the drawn point together.
	Vector3 PivotPosition() const override { return GetTransform().Position(); }
	Vector3 WidgetPosition() const override { return GetTransform().Position(); }
	bool Show() const override { return show; }

	MarkerModes modes = MarkerModesWorld | MarkerModesCompass;
	bool show = true;
};

class ObscurableEntry final : public TestEntry, public IPhysicallyObscuredMarkerEntry
{
public:
	// All bits set, so a collider on any layer can obscure the entry.
	std::uint32_t CollisionMask() const override { return ~0u; }
	bool MultipleSamples() const override { return multipleSamples; }
	// The span only views the vector, so samples must not be changed while a pass is reading it;
	// the tests replace them between frames.
	std::span<const Vector3> SamplePoints() const override { return samples; }

	bool multipleSamples = false;
	std::vector<Vector3> samples;
};

class TestWidget final : public MarkerWidget, public IAngleDisplayerWidget, public IDistanceDisplayerWidget
{
public:
	int SortingOrder() const override { return order; }
	void SwitchMode(MarkerModes mode) override
	{
		// The base call has to stay, as the tests also read LastMode from the base class.
		MarkerWidget::SwitchMode(mode);
		switches.push_back(mode);
	}
	void Bind(MarkerEntry& entry) override { bound = &entry; }
	void Unbind(MarkerEntry& /*entry*/) override { bound = nullptr; }
	void DisplayAngle(float value) override { angle = value; }
	void DisplayDistance(float value) override { distance = value; }

	std::vector<MarkerModes> switches;
	MarkerEntry* bound = nullptr;
	float angle = 0.0f;
	float distance = 0.0f;
	int order = 0;
};

class TestDisplay final : public MarkersDisplay
{
public:
	platform::ui::RectTransform* displayRect = nullptr;
	std::vector<std::string> returned;
	int made = 0;

protected:
	platform::ui::RectTransform& DisplayTransform() override { return *displayRect; }
	MarkerWidget& GetWidgetInstance(MarkerEntry& entry) override
	{
		++made;
		// Created without a parent: the display has to put it under its own transform, which the
		// first test checks.
		platform::ui::RectTransform& rect = platform::ui::CreateRect("Widget " + entry.Object().Name(), nullptr);
		return rect.Object().AddComponent<TestWidget>();
	}
	void RemoveWidgetInstance(MarkerWidget& widget) override
	{
		// The name is copied before the object is destroyed, as the widget cannot be read
		// afterwards.
		returned.push_back(widget.Object().Name());
		platform::core::EngineObject::DestroyNow(widget.Object());
	}
};

class MarkersDisplayTest : public Testing::ToolkitFixture
{
protected:
	MarkersDisplayTest()
	{
		platform::core::SceneObject& cameraObject = platform::core::SceneObject::Create("Camera");
		// No test hands the camera to the display; the tag marks it as the main one. It stays at
		// the origin looking along +z, so {0, 0, 10} is straight ahead.
		cameraObject.SetTag("MainCamera");
		camera = &cameraObject.AddComponent<platform::render::Camera>();
		platform::ui::RectTransform& rect = Child(root, "Markers", {1000, 1000});
		display = &rect.Object().AddComponent<TestDisplay>();
		display->displayRect = &rect;
		app.Step(); // starts the display
	}

	template <class T = TestEntry>
	T& Entry(const char* name, Vector3 at)
	{
		platform::core::SceneObject& object = platform::core::SceneObject::Create(name);
		// The position is set before the component is added, so the entry is in place from the
		// moment it exists.
		object.GetTransform().SetPosition(at);
		return object.AddComponent<T>();
	}

	// The cast holds because GetWidgetInstance creates nothing but TestWidget objects. A null
	// result passes through, and tests use it to check that an entry has no widget.
	TestWidget* WidgetOf(const MarkerEntry& entry) const { return static_cast<TestWidget*>(display->WidgetOf(entry)); }

	// Needs an entry that has a widget, since the result is dereferenced unchecked.
	Vector2 Placed(const MarkerEntry& entry) const { return WidgetOf(entry)->Transform().AnchoredPosition(); }

	platform::render::Camera* camera = nullptr;
	TestDisplay* display = nullptr;
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* label)
{
	EXPECT_NEAR(actual.x, expected.x, 0.5f) << label;
	EXPECT_NEAR(actual.y, expected.y, 0.5f) << label;
}

TEST_F(MarkersDisplayTest, OnScreenEntriesSitOnTheirProjectedPoint)
{
	TestEntry& ahead = Entry("Ahead", {0, 0, 10});
	// The padding must not affect an on-screen marker: the expected y is 500, while the centre of
	// the padded rectangle would be 450.
	display->compassPadding = {0, 0, 100, 0};
	app.Step();
	ASSERT_NE(WidgetOf(ahead), nullptr);
	ExpectNear(Placed(ahead), {500, 500}, "centre of the view, centre of the display");
	EXPECT_EQ(WidgetOf(ahead)->switches, (std::vector<MarkerModes>{MarkerModesWorld}));
	EXPECT_EQ(WidgetOf(ahead)->bound, &ahead);
	// With the anchor in the lower left corner, the anchored position equals the viewport point
	// times the display size.
	EXPECT_EQ(WidgetOf(ahead)->Transform().AnchorMin(), Vector2(0, 0));
	EXPECT_EQ(WidgetOf(ahead)->Transform().Parent(), platform::ui::RectOf(display->Object()));
	EXPECT_NEAR(WidgetOf(ahead)->distance, 10.0f, 1e-4f);
	EXPECT_NEAR(WidgetOf(ahead)->angle, 0.0f, 1e-4f);

	// The camera itself supplies the expected point, so the test does not depend on its field of
	// view.
	const Vector3 viewport = camera->WorldToViewportPoint({4, 2, 10});
	TestEntry& offset = Entry("Offset", {4, 2, 10});
	app.Step();
	ExpectNear(Placed(offset), {viewport.x * 1000, viewport.y * 1000}, "projected point times the display size");
}

TEST_F(MarkersDisplayTest, OffScreenEntriesMoveToTheCompassRectangleAndBack)
{
	// A 1000 x 1000 display with 100 units of top padding: a 1000 x 900 rectangle from the bottom, centre (500, 450).
	display->compassPadding = {0, 0, 100, 0};
	TestEntry& behind = Entry("Behind", {0, 0, -10});
	// Just behind the camera plane, which makes it off screen with a bearing of practically 90
	// degrees.
	TestEntry& right = Entry("Right", {10, 0, -0.0001f});
	// At the camera's own position there is no direction to measure, so the bearing has to fall
	// back to 0.
	TestEntry& atPivot = Entry("AtPivot", {0, 0, 0});
	TestEntry& worldOnly = Entry("WorldOnly", {0, 0, -10});
	worldOnly.modes = MarkerModesWorld;
	app.Step();
	// Straight behind projects mirrored into the middle of the view: it must still count as off screen.
	ASSERT_NE(WidgetOf(behind), nullptr);
	EXPECT_EQ(WidgetOf(behind)->LastMode(), MarkerModesCompass);
	// The absolute value is taken because 180 and -180 are the same direction and rounding decides
	// between them.
	EXPECT_NEAR(std::abs(WidgetOf(behind)->angle), 180.0f, 1e-3f);
	ExpectNear(Placed(behind), {500, 0}, "behind: bottom centre");
	ExpectNear(Placed(right), {1000, 450}, "to the right: right edge, middle of the padded rectangle");
	EXPECT_NEAR(WidgetOf(atPivot)->angle, 0.0f, 1e-6f);
	ExpectNear(Placed(atPivot), {500, 900}, "at the pivot: bearing 0, top centre below the top padding");
	EXPECT_EQ(WidgetOf(worldOnly), nullptr) << "World alone has no widget off screen";

	behind.GetTransform().SetPosition({0, 0, 10});
	app.Step();
	ExpectNear(Placed(behind), {500, 500}, "back on screen");
	// A second frame in the same mode: the entry moves, but no further switch may be recorded.
	behind.GetTransform().SetPosition({0, 0, 11});
	app.Step();
	EXPECT_EQ(WidgetOf(behind)->switches, (std::vector<MarkerModes>{MarkerModesCompass, MarkerModesWorld}))
		<< "one switch per change";

	worldOnly.GetTransform().SetPosition({0, 0, 5});
	app.Step();
	EXPECT_NE(WidgetOf(worldOnly), nullptr);
}

TEST_F(MarkersDisplayTest, ViewportMarginsCountAFewPercentOutsideAsOnScreen)
{
	TestEntry& entry = Entry("Edge", {0, 0, 10});
	for (const float x : {8.0f, 10.9f, 11.2f, 12.0f})
	{
		entry.GetTransform().SetPosition({x, 0, 10});
		app.Step();
		const float normalized = camera->WorldToViewportPoint({x, 0, 10}).x;
		// The expected mode follows from the projected x of each position, with 1.05 as the
		// right-hand limit, so the screen's shape does not matter.
		EXPECT_EQ(WidgetOf(entry)->LastMode(), normalized <= 1.05f ? MarkerModesWorld : MarkerModesCompass)
			<< "normalised x " << normalized;
	}
	// The limits now match the view exactly, from 0 to 1 on both axes.
	display->offScreenMin = {0, 0};
	display->offScreenMax = {1, 1};
	entry.GetTransform().SetPosition({10.9f, 0, 10});
	app.Step();
	EXPECT_EQ(WidgetOf(entry)->LastMode(), MarkerModesCompass) << "without margins the same point is off screen";
}

TEST_F(MarkersDisplayTest, HiddenAndObscuredEntriesHaveNoWidget)
{
	ObscurableEntry& walled = Entry<ObscurableEntry>("Walled", {0, 0, 10});
	// The line to this entry passes the wall at about x 1.5, beyond its edge at x 1, so the empty
	// sample list is the only reason for it to be hidden.
	ObscurableEntry& noSamples = Entry<ObscurableEntry>("NoSamples", {3, 0, 10});
	noSamples.multipleSamples = true;
	// A plain TestEntry cannot be obscured, so a missing widget is due to the show flag and not to
	// the wall.
	TestEntry& hidden = Entry("Hidden", {0, 1, 10});
	hidden.show = false;
	platform::core::SceneObject& wall = platform::core::SceneObject::Create("Wall");
	wall.GetTransform().SetPosition({0, 0, 5});
	wall.AddComponent<platform::physics::BoxCollider>().SetSize({2, 2, 1});
	app.Step();
	EXPECT_EQ(WidgetOf(walled), nullptr) << "a wall between the camera and the pivot";
	EXPECT_EQ(WidgetOf(noSamples), nullptr) << "multiple samples with none given counts as obscured";
	EXPECT_EQ(WidgetOf(hidden), nullptr);

	walled.multipleSamples = true;
	// Samples are offsets from the entry. The first is the pivot behind the wall; the second lies
	// at (0, 3, 10), and the line to it crosses z 5 at y 1.5, above the wall's top at y 1.
	walled.samples = {{0, 0, 0}, {0, 3, 0}};
	app.Step();
	EXPECT_NE(WidgetOf(walled), nullptr) << "one clear sample is enough";

	walled.samples = {{0, 0, 0}};
	app.Step();
	EXPECT_EQ(WidgetOf(walled), nullptr);
	// One entry only: Walled had a widget for a single pass, and the other two never got one.
	EXPECT_EQ(display->returned, (std::vector<std::string>{"Widget Walled"}));
}

TEST_F(MarkersDisplayTest, DisablingAnEntryReturnsItsWidgetAtOnce)
{
	TestEntry& entry = Entry("Entry", {0, 0, 10});
	app.Step();
	TestWidget* widget = WidgetOf(entry);
	ASSERT_NE(widget, nullptr);
	// Destroys the widget during the call, so the local pointer must not be used from here on.
	entry.SetEnabled(false);
	EXPECT_EQ(display->returned, (std::vector<std::string>{"Widget Entry"})) << "before the next pass";
	EXPECT_EQ(display->WidgetOf(entry), nullptr);
	entry.SetEnabled(true);
	app.Step();
	EXPECT_NE(WidgetOf(entry), nullptr);
	// The first widget was destroyed and not kept for reuse, so enabling the entry again makes a
	// second one.
	EXPECT_EQ(display->made, 2);
}

TEST_F(MarkersDisplayTest, NearerWidgetsAreDrawnFirstWithinASortingOrder)
{
	TestEntry& far = Entry("Far", {0, 0, 30});
	TestEntry& near = Entry("Near", {1, 0, 10});
	TestEntry& front = Entry("Front", {-1, 0, 50});
	app.Step();
	// The widget exists only after the first pass, so its order is set here and the next pass
	// sorts by it. Front is the farthest entry, so distance alone could not put it after Far by
	// accident of being nearer.
	WidgetOf(front)->order = 1;
	app.Step();
	EXPECT_LT(WidgetOf(near)->Transform().SiblingIndex(), WidgetOf(far)->Transform().SiblingIndex());
	EXPECT_GT(WidgetOf(front)->Transform().SiblingIndex(), WidgetOf(far)->Transform().SiblingIndex())
		<< "a higher sorting order comes after, whatever the distance";

	// Both widgets have order 0 and both records the distance 5, so neither sorts before the
	// other. Equality looks at the widget alone: a comparison result of 0 does not mean equal
	// records, and equal records may differ in distance.
	MarkerSortData a{WidgetOf(near), 5.0f};
	MarkerSortData b{WidgetOf(far), 5.0f};
	EXPECT_EQ(a.CompareTo(b), 0);
	EXPECT_FALSE(a == b);
	EXPECT_TRUE(a == (MarkerSortData{WidgetOf(near), 9.0f})) << "records are equal by widget";
}

} // namespace
} // namespace OlvernLib::UI
