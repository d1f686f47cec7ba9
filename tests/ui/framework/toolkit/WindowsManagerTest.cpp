/*
 * Checks how the windows manager creates, shows, hides, orders and destroys windows. Showing by
 * type asks GetWindowTemplate for a template the first time, instantiates it under the container
 * and reuses that instance until it is destroyed, while showing by reference works on an existing
 * window. The test manager builds its templates in memory, and the fixture writes the four manager
 * events into one log, so a test can compare both which events came and in what order. Sorting by
 * order and animated hiding finish in later frames, so those tests step the app before reading the
 * result.
 */
#include "platform/core/DocumentTypes.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTypes.h"
#include "tests/ui/framework/toolkit/ToolkitTestSupport.h"
#include "ui/framework/toolkit/SimpleWindowAnimator.h"
#include "ui/framework/toolkit/WindowsManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace OlvernLib::UI
{
namespace
{

// Keeps the default order, which the tests expect to be 0.
class InventoryWindow final : public Window
{
};
class MapWindow final : public Window
{
public:
	// Differs from 0 and from the -1 placeholder, so a test can tell when this default was used.
	int DefaultOrder() const override { return 7; }
};
// The type for which the test manager has no template.
class ShopWindow final : public Window
{
};

// The type registry outlives a single test while the fixture constructor runs for each one, so a
// second registration must be avoided. The three types are registered together, so finding the
// first stands for all of them.
void RegisterWindowTypes()
{
	platform::ui::RegisterUiComponentTypes();
	if (platform::runtime::TypeRegistry::Of<InventoryWindow>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypes::RegisterComponent<InventoryWindow>("InventoryWindow", "Test.InventoryWindow");
	platform::core::DocumentTypes::RegisterComponent<MapWindow>("MapWindow", "Test.MapWindow");
	platform::core::DocumentTypes::RegisterComponent<ShopWindow>("ShopWindow", "Test.ShopWindow");
}

/// A manager whose templates are one object with the window component of the type's name.
class TestWindowsManager final : public WindowsManager
{
public:
	int templatesAsked = 0;

protected:
	// Counts each request, including a refused one, then builds the template on first use and
	// keeps it. The returned pointer stays valid as long as the manager lives, because the map
	// shares ownership.
	const platform::core::ObjectTemplate* GetWindowTemplate(const WindowType& type) override
	{
		++templatesAsked;
		if (type.name == "ShopWindow")
		{
			return nullptr;
		}
		// The lookup inserts an empty pointer for a new name, which the branch below fills.
		auto& entry = templates[type.name];
		if (!entry)
		{
			platform::core::ObjectDocument document;
			document.file = type.name + ".json";
			platform::core::DocumentObject object;
			object.name = type.name;
			object.path = type.name;
			// The component is found by its registered name, so the type name here must match the
			// one given in RegisterWindowTypes.
			object.components.push_back({type.name, true, {}});
			document.objects.push_back(object);
			entry = std::make_shared<platform::core::ObjectTemplate>("Windows/" + type.name, std::move(document));
		}
		return entry.get();
	}

private:
	std::map<std::string, std::shared_ptr<const platform::core::ObjectTemplate>> templates;
};

class WindowsManagerTest : public Testing::ToolkitFixture
{
protected:
	WindowsManagerTest()
	{
		// Comes before the manager can make a window, since templates refer to the window types by
		// name.
		RegisterWindowTypes();
		manager = &root.Object().AddComponent<TestWindowsManager>();
		for (Event<Window&>* event : {&manager->onWindowCreated, &manager->onWindowShows, &manager->onWindowHides,
		                              &manager->onWindowDestroyed})
		{
			// Points to a string literal, so the callable can keep the pointer by value after the
			// loop has ended.
			const char* kind = event == &manager->onWindowCreated ? "created"
			                   : event == &manager->onWindowShows ? "shows"
			                   : event == &manager->onWindowHides ? "hides"
			                                                      : "destroyed";
			event->AddCallable([this, kind](Window& window)
			                   { log.push_back(std::string(kind) + ":" + window.Object().Name()); });
		}
	}

	/// Adds a fading animator to the window.
	static SimpleWindowAnimator& Fading(Window& window)
	{
		auto& group = window.Object().AddComponent<platform::ui::CanvasGroup>();
		auto& animator = window.Object().AddComponent<SimpleWindowAnimator>();
		// The canvas group is what the animator fades; a test can take it away again to get an
		// animator with nothing to run.
		animator.SetCanvasGroup(&group);
		return animator;
	}

	TestWindowsManager* manager = nullptr;
	std::vector<std::string> log;
};

TEST_F(WindowsManagerTest, AWindowIsMadeOnceUnderTheStretchedContainer)
{
	platform::ui::RectTransform* container = manager->WindowsContainer();
	ASSERT_NE(container, nullptr);
	EXPECT_EQ(container->Object().Name(), "Windows");
	EXPECT_EQ(container->AnchorMax(), platform::math::Vector2(1, 1));
	EXPECT_EQ(container->GetRect().Size(), root.GetRect().Size());

	// The arguments are the mode, the order and whether to animate.
	InventoryWindow* inventory = manager->ShowWindow<InventoryWindow>(ShowWindowMode::Additive, -1, false);
	ASSERT_NE(inventory, nullptr);
	EXPECT_EQ(inventory->Object().Parent(), &container->Object());
	EXPECT_EQ(inventory->Order.Value(), 0) << "order -1 takes the default";
	// Showing by type returns the same window and raises the shows event again even though it is
	// active. Showing by reference, further down, refuses an active window with null and raises
	// nothing.
	EXPECT_EQ(manager->ShowWindow<InventoryWindow>(ShowWindowMode::Additive, -1, false), inventory);
	EXPECT_EQ(manager->templatesAsked, 1);
	EXPECT_EQ(log, (std::vector<std::string>{"created:InventoryWindow(Clone)", "shows:InventoryWindow(Clone)",
	                                         "shows:InventoryWindow(Clone)"}));
	EXPECT_EQ(manager->ShowWindow(*inventory, 3, false), nullptr) << "already active: nothing";
	EXPECT_EQ(log.size(), 3u);
	EXPECT_EQ(manager->ShowWindow<ShopWindow>(ShowWindowMode::Additive, -1, false), nullptr) << "no template";
	// Looking up a type that was never shown gives null and does not create a window.
	EXPECT_EQ(manager->GetWindow<MapWindow>(), nullptr);
}

TEST_F(WindowsManagerTest, ModesHideTheRightWindowsAndOnlyShownOnesRaiseHides)
{
	InventoryWindow* inventory = manager->ShowWindow<InventoryWindow>(ShowWindowMode::Additive, 5, false);
	MapWindow* map = manager->ShowWindow<MapWindow>(ShowWindowMode::Additive, 5, false);
	EXPECT_TRUE(inventory->Object().ActiveSelf());
	log.clear();
	// Both windows have order 5, so the solo show hides the other one but not the window being
	// shown.
	manager->ShowWindow<MapWindow>(ShowWindowMode::SoloInLayer, 5, false);
	EXPECT_FALSE(inventory->Object().ActiveSelf()) << "the same order is hidden";
	EXPECT_EQ(log, (std::vector<std::string>{"hides:InventoryWindow(Clone)", "shows:MapWindow(Clone)"}));

	manager->ShowWindow<InventoryWindow>(ShowWindowMode::Additive, 1, false);
	// The inventory window came back with order 1, which the solo show must leave visible. The
	// map's own order still becomes its default, 7.
	manager->ShowWindow<MapWindow>(ShowWindowMode::SoloInLayer, -1, false);
	EXPECT_TRUE(inventory->Object().ActiveSelf()) << "-1 compares against -1, not the default";
	EXPECT_EQ(map->Order.Value(), 7);

	// The second flag asks for destruction; false keeps the hidden window for reuse.
	manager->HideWindow<InventoryWindow>(false, false);
	log.clear();
	manager->ShowWindow<MapWindow>(ShowWindowMode::Single, -1, false);
	EXPECT_EQ(log, (std::vector<std::string>{"shows:MapWindow(Clone)"})) << "an already hidden window raises no hide";

	manager->ShowWindow<InventoryWindow>(ShowWindowMode::Single, -1, false);
	EXPECT_FALSE(map->Object().ActiveSelf());
	log.clear();
	// The hide is reported before the destruction, and the lookup forgets the window in the same
	// call, before any frame is stepped.
	manager->HideWindow<InventoryWindow>(false, true);
	EXPECT_EQ(log, (std::vector<std::string>{"hides:InventoryWindow(Clone)", "destroyed:InventoryWindow(Clone)"}));
	EXPECT_EQ(manager->GetWindow<InventoryWindow>(), nullptr);
	app.Step();
	EXPECT_NE(manager->ShowWindow<InventoryWindow>(ShowWindowMode::Additive, -1, false), nullptr) << "made again";
	// One request for the inventory, one for the map, and one more for the inventory after it was
	// destroyed.
	EXPECT_EQ(manager->templatesAsked, 3) << "asked once per type, and again after a destroy";
}

TEST_F(WindowsManagerTest, OrderChangesResortTheWindowsOnceInTheNextFrame)
{
	InventoryWindow* inventory = manager->ShowWindow<InventoryWindow>(ShowWindowMode::Additive, 10, false);
	MapWindow* map = manager->ShowWindow<MapWindow>(ShowWindowMode::Additive, 20, false);
	// The first pass sorts 10 below 20, which gives a known arrangement to change.
	app.Step();
	EXPECT_LT(inventory->GetTransform().SiblingIndex(), map->GetTransform().SiblingIndex());
	inventory->Order.SetValue(30);
	// Two changes in one frame; the last one, 40, exceeds the map's 20 and so puts the inventory
	// on top in the next pass.
	inventory->Order.SetValue(40);
	EXPECT_LT(inventory->GetTransform().SiblingIndex(), map->GetTransform().SiblingIndex()) << "not before the pass";
	app.Step();
	EXPECT_GT(inventory->GetTransform().SiblingIndex(), map->GetTransform().SiblingIndex()) << "higher on top";
}

TEST_F(WindowsManagerTest, AnimatedHideWaitsForTheFadeAndAShowCancelsIt)
{
	InventoryWindow* inventory = manager->ShowWindow<InventoryWindow>(ShowWindowMode::Additive, -1, false);
	SimpleWindowAnimator& animator = Fading(*inventory);
	manager->ShowWindow(*inventory, -1, true); // active: refused
	manager->HideWindow(*inventory, true, false);
	EXPECT_TRUE(inventory->Object().ActiveSelf()) << "the fade runs";
	EXPECT_TRUE(animator.IsAnimatingHide());
	app.StepFor(0.35);
	EXPECT_FALSE(inventory->Object().ActiveSelf()) << "deactivated when the fade ended";

	manager->ShowWindow(*inventory, -1, true);
	app.StepFor(0.7);
	EXPECT_FLOAT_EQ(inventory->GetComponent<platform::ui::CanvasGroup>()->Alpha(), 1.0f);
	manager->HideWindow(*inventory, true, false);
	app.StepFor(0.1);
	// Shown by type on purpose: the window is still active during its fade, and the form that
	// takes a reference refuses active windows. The wait afterwards is longer than the hide
	// needed, so a pending deactivation would show.
	manager->ShowWindow<InventoryWindow>(ShowWindowMode::Additive, -1, true);
	app.StepFor(1.0);
	EXPECT_TRUE(inventory->Object().ActiveSelf()) << "showing during the hide cancels the pending deactivation";
	EXPECT_FLOAT_EQ(inventory->GetComponent<platform::ui::CanvasGroup>()->Alpha(), 1.0f);

	// An animated hide with nothing to fade must not wait for an end that never comes.
	animator.SetCanvasGroup(nullptr);
	log.clear();
	manager->HideWindow(*inventory, true, false);
	EXPECT_FALSE(inventory->Object().ActiveSelf()) << "no fade running: hidden in the same call";
	EXPECT_EQ(log, (std::vector<std::string>{"hides:InventoryWindow(Clone)"}));
}

} // namespace
} // namespace OlvernLib::UI
