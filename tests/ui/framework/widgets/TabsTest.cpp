/*
 * Tests two separate tab systems, Tools::UI::TabGroup and OlvernLib::UI::Tabs, each through a
 * fixture that builds two tabs and activates the group last. In the first, switches are paired
 * with pages by index, and the tests follow the hook log, fades, scale and change count. In the
 * second, pages are found by their C++ type and shown through toggles in one toggle group,
 * optionally with parameters. Both groups select their default tab on activation, so the pages,
 * their log pointers and the mappings must be in place before the holder is set active.
 */
#include "platform/core/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "ui/framework/toolkit/TabGroup.h"
#include "ui/framework/toolkit/TabToggle.h"
#include "ui/framework/widgets/TabContent.h"
#include "ui/framework/widgets/TabGroup.h"
#include "ui/framework/widgets/TabSwitch.h"
#include "ui/framework/widgets/ZRKTabSwitchAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using platform::ui::RectTransform;

/// A page that logs its hooks.
class LoggingPage final : public Tools::UI::TabGroup::TabContent
{
public:
	// Both hooks dereference this unchecked, so it must be set before the group is activated, as
	// that already selects a page.
	std::vector<std::string>* log = nullptr;

protected:
	void OnSelected() override { log->push_back(Object().Name() + ".selected"); }
	void OnDeselected() override { log->push_back(Object().Name() + ".deselected"); }
};

class GameTabsTest : public platform::ui::testing::UiFixture
{
protected:
	GameTabsTest()
	{
		RectTransform& holder = Child(root, "Tabs", {10, 10});
		// Keeps the group from starting until its mappings and callback are set further down.
		holder.Object().SetActive(false);
		std::vector<Tools::UI::TabGroup::TabMapping> mappings;
		for (int index = 0; index < 2; ++index)
		{
			const std::string name = index == 0 ? "First" : "Second";
			RectTransform& button = Child(root, (name + "Switch").c_str(), {200, 100});
			// The switches are 200 wide and 400 apart, so they do not overlap and a pointer
			// position hits one at most.
			button.SetAnchoredPosition({index * 400.0f, 0});
			button.Object().AddComponent<platform::ui::Image>();
			button.Object().AddComponent<platform::ui::Button>();
			auto& animation = button.Object().AddComponent<Tools::UI::TabGroup::ZRKTabSwitchAnimation>();
			animation.SetCanvasGroup(&button.Object().AddComponent<platform::ui::CanvasGroup>());
			auto& tabSwitch = button.Object().AddComponent<Tools::UI::TabGroup::TabSwitch>();
			RectTransform& pageRect = Child(root, name.c_str(), {100, 100});
			// Deliberately off centre: the default tab test expects the group to have moved the
			// page to (0, 0).
			pageRect.SetAnchoredPosition({5, 5});
			pageRect.Object().AddComponent<platform::ui::CanvasGroup>();
			auto& page = pageRect.Object().AddComponent<LoggingPage>();
			page.log = &log;
			mappings.push_back({&tabSwitch, &page});
			switches.push_back(&tabSwitch);
			pages.push_back(&page);
		}
		group = &holder.Object().AddComponent<Tools::UI::TabGroup::TabGroup>();
		group->SetTabMappings(mappings);
		// Attached before activation, so a change raised by the default selection would be counted
		// too.
		group->OnTabChanged.AddCallable([this] { ++changes; });
		holder.Object().SetActive(true);
		events = &platform::ui::CreateRect("Events", nullptr).Object().AddComponent<platform::ui::EventSystem>();
	}

	// The page must have a CanvasGroup, since the result of the lookup is dereferenced directly.
	float Alpha(const Tools::UI::TabGroup::TabContent& page) const
	{
		return page.GetComponent<platform::ui::CanvasGroup>()->Alpha();
	}
	// Sends one left button phase straight to the event system. A click takes two calls, Down and
	// then Up at the same point.
	void Pointer(platform::math::Vector2 at, platform::ui::PointerPhase phase)
	{
		events->ProcessPointer({-1, at, phase, platform::ui::PointerButton::Left});
	}

	Tools::UI::TabGroup::TabGroup* group = nullptr;
	std::vector<Tools::UI::TabGroup::TabSwitch*> switches;
	std::vector<LoggingPage*> pages;
	std::vector<std::string> log;
	platform::ui::EventSystem* events = nullptr;
	int changes = 0;
};

TEST_F(GameTabsTest, TheDefaultTabIsShownAtOnceAndOthersAreInactive)
{
	EXPECT_EQ(group->CurrentTabIndex(), 0);
	EXPECT_TRUE(pages[0]->Object().ActiveSelf());
	EXPECT_FLOAT_EQ(Alpha(*pages[0]), 1.0f);
	EXPECT_FALSE(pages[1]->Object().ActiveSelf());
	EXPECT_EQ(platform::ui::RectOf(pages[0]->Object())->AnchoredPosition(), platform::math::Vector2(0, 0));
	// No frame has passed since activation, so the selected scale of 1.1 and the unselected alpha
	// of 0.8 must be set without animating.
	EXPECT_FLOAT_EQ(switches[0]->GetTransform().LocalScale().x, 1.1f);
	EXPECT_FLOAT_EQ(switches[1]->GetComponent<platform::ui::CanvasGroup>()->Alpha(), 0.8f);
	EXPECT_EQ(log, (std::vector<std::string>{"First.selected"}));
}

TEST_F(GameTabsTest, SelectingFadesThePagesOnRealTimeAndRaisesEveryTime)
{
	// Drops the "First.selected" entry that the fixture's activation has logged.
	log.clear();
	group->SetSelectedTab(1, false);
	// The count is 1 and not 2, so the default selection during setup raised no change.
	EXPECT_EQ(changes, 1);
	EXPECT_TRUE(pages[1]->Object().ActiveSelf()) << "activated before fading in";
	EXPECT_EQ(log, (std::vector<std::string>{"First.deselected", "Second.selected"}));
	app.Step();
	// One ordinary frame must leave the fade under way, strictly between its ends.
	EXPECT_GT(Alpha(*pages[1]), 0.0f);
	EXPECT_LT(Alpha(*pages[1]), 1.0f);
	app.Step(0.1); // longer than 1/15 s: straight to the target
	EXPECT_FLOAT_EQ(Alpha(*pages[1]), 1.0f);
	EXPECT_FALSE(pages[0]->Object().ActiveSelf()) << "faded out to 0: inactive";

	group->SetSelectedTab(1, true);
	EXPECT_EQ(changes, 2) << "the same index raises again";
	// With true as the second argument no step is needed: the old page is inactive and the new one
	// opaque when the call returns.
	group->SetSelectedTab(0, true);
	EXPECT_FALSE(pages[1]->Object().ActiveSelf()) << "immediate deselection deactivates at once";
	EXPECT_FLOAT_EQ(Alpha(*pages[0]), 1.0f);
}

TEST_F(GameTabsTest, PressingAnUnselectedSwitchBrightensItAndTheClickSelectsIt)
{
	// The centre of the second switch: the middle of a 1920 x 1080 screen, (960, 540), plus its
	// anchored offset of 400.
	const platform::math::Vector2 second{960 + 400, 540};
	Pointer(second, platform::ui::PointerPhase::Down);
	// The button is still down here, so the brightening from 0.8 to 1 comes from the press and not
	// from a selection.
	app.Step(0.2);
	EXPECT_FLOAT_EQ(switches[1]->GetComponent<platform::ui::CanvasGroup>()->Alpha(), 1.0f);
	Pointer(second, platform::ui::PointerPhase::Up);
	EXPECT_EQ(group->CurrentTabIndex(), 1) << "the click selects it";
	app.Step(0.2);
	EXPECT_FLOAT_EQ(switches[1]->GetTransform().LocalScale().x, 1.1f) << "and it stays bright";

	Pointer(second, platform::ui::PointerPhase::Down);
	app.Step(0.2);
	EXPECT_FLOAT_EQ(switches[1]->GetTransform().LocalScale().x, 1.1f) << "pressing the selected one changes nothing";
	Pointer(second, platform::ui::PointerPhase::Up);
}

// Records which Show overload was called and with what value, so a test can tell a plain show from
// one with parameters.
class ShopPage final : public OlvernLib::UI::Tabs::TabContent
{
public:
	void Show() override { shows.push_back("plain"); }
	void Show(const OlvernLib::UI::Tabs::ShowParameters& parameters) override
	{
		// Needs a non-empty list whose first entry holds an int; std::any_cast throws
		// std::bad_any_cast for another type.
		shows.push_back("with " + std::to_string(std::any_cast<int>(parameters.front())));
	}
	std::vector<std::string> shows;
};
// Overrides the plain Show alone. The using-declaration keeps the base overload with parameters
// visible, which the override would otherwise hide by name.
class BagPage final : public OlvernLib::UI::Tabs::TabContent
{
public:
	using TabContent::Show;
	void Show() override { ++shows; }
	int shows = 0;
};
// Is never put into a tab, so switching to this type has to fail the lookup.
class NoPage final : public OlvernLib::UI::Tabs::TabContent
{
};

class ToolkitTabsTest : public platform::ui::testing::UiFixture
{
protected:
	ToolkitTabsTest()
	{
		RectTransform& holder = Child(root, "Tabs", {10, 10});
		holder.Object().SetActive(false);
		auto& toggles = holder.Object().AddComponent<platform::ui::ToggleGroup>();
		// Generic in the page type, so one lambda serves both pages. Toggles made here share one
		// group, which is what turns the old tab off when another goes on.
		const auto tab = [&](const char* name, auto& page, bool isDefault)
		{
			RectTransform& rect = Child(root, name, {10, 10});
			auto& toggle = rect.Object().AddComponent<platform::ui::Toggle>();
			toggle.SetGroup(&toggles);
			auto& tabToggle = rect.Object().AddComponent<OlvernLib::UI::Tabs::TabToggle>();
			tabToggle.SetParts(&toggle, &Child(rect, "On", {1, 1}).Object(), &Child(rect, "Off", {1, 1}).Object());
			return OlvernLib::UI::Tabs::Tab{&tabToggle, &page, isDefault};
		};
		shop = &Child(root, "Shop", {10, 10}).Object().AddComponent<ShopPage>();
		bag = &Child(root, "Bag", {10, 10}).Object().AddComponent<BagPage>();
		// The default is the second tab, so a group that simply opened its first one would fail
		// the test.
		std::vector<OlvernLib::UI::Tabs::Tab> tabs = {tab("ShopTab", *shop, false), tab("BagTab", *bag, true)};
		group = &holder.Object().AddComponent<OlvernLib::UI::Tabs::TabGroup>();
		group->SetTabs(tabs);
		holder.Object().SetActive(true);
		app.Step();
	}

	ShopPage* shop = nullptr;
	BagPage* bag = nullptr;
	OlvernLib::UI::Tabs::TabGroup* group = nullptr;
};

TEST_F(ToolkitTabsTest, TheDefaultPageShowsAndParametersReachTheNextPageOnce)
{
	// Exactly one show: activation and the first frame together must not show the default page
	// twice.
	EXPECT_EQ(bag->shows, 1);
	EXPECT_FALSE(shop->Object().ActiveSelf());
	group->SwitchTab<ShopPage>(OlvernLib::UI::Tabs::ShowParameters{42});
	EXPECT_TRUE(shop->Object().ActiveSelf());
	EXPECT_FALSE(bag->Object().ActiveSelf()) << "the toggle group turned the other off";
	EXPECT_EQ(shop->shows, (std::vector<std::string>{"with 42"}));
	// Leaving and coming back without parameters checks that the 42 was used up by the first
	// switch.
	group->SwitchTab<BagPage>();
	group->SwitchTab<ShopPage>();
	EXPECT_EQ(shop->shows, (std::vector<std::string>{"with 42", "plain"})) << "a later plain switch shows plainly";
	group->SwitchTab<ShopPage>();
	EXPECT_EQ(shop->shows.back(), "plain") << "already on: shown again";
	EXPECT_EQ(shop->shows.size(), 3u);
}

TEST_F(ToolkitTabsTest, UnknownPagesAndEmptyParametersLogAndChangeNothing)
{
	// Must exist before the switches below so that it catches their errors.
	platform::core::LogCapture logs;
	group->SwitchTab<NoPage>();
	// An empty list is refused before the switch: the shop stays inactive and the bag stays open.
	group->SwitchTab<ShopPage>(OlvernLib::UI::Tabs::ShowParameters{});
	EXPECT_TRUE(logs.Contains(platform::core::LogLevel::Error, "There is no tab content of type '"));
	EXPECT_TRUE(logs.Contains(platform::core::LogLevel::Error, "Parameters array shouldn't be null or empty!"));
	EXPECT_TRUE(bag->Object().ActiveSelf());
	EXPECT_FALSE(shop->Object().ActiveSelf());
}

} // namespace
