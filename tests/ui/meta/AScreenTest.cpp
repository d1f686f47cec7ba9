/*
 * Shows screens through the flow controller and steps the app's time to check how a base screen
 * fades in and out, where its canvas group comes from and when a language change rebuilds it. The
 * fixture writes one extra screen template. Tests then show a screen by name, take it back as a
 * CountingScreen, and read its group's alpha or its build count.
 */
#include "ui/meta/AScreen.h"

#include "MetaTestSupport.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using testing::CountingScreen;
using testing::MetaFixture;

class AScreenTest : public MetaFixture
{
protected:
	AScreenTest()
	{
		// This template brings its own CanvasGroup, which lets a test tell a kept group from an
		// added one: a screen that added its own regardless would end up with two.
		platform::core::ScratchDirectory::WriteFile(
			scratch.Path() / "Screens" / "GroupedScreen.json",
			R"({"objects": [{"name": "GroupedScreen", "rect": {"sizeDelta": [400, 300]}, "components": [)"
			R"({"type": "CanvasGroup", "alpha": 0.5}, {"type": "CountingScreen"}]}]})");
	}

	template <ScreenName Name>
	CountingScreen* ShowNamed()
	{
		// Null stands both for a screen that was not shown and for one of another type, so callers
		// assert on the result before using it.
		return dynamic_cast<CountingScreen*>(flow->Show<Name>());
	}

	platform::tween::TweenSystem tweens;
};

TEST_F(AScreenTest, TheServicesAreResolvedOnWake)
{
	CountingScreen* screen = ShowNamed<"ShopScreen">();
	ASSERT_NE(screen, nullptr);
	EXPECT_TRUE(screen->Initialized());
	EXPECT_EQ(screen->builds, 0) << "the base screen builds only on a language change";
}

TEST_F(AScreenTest, AScreenWithoutACanvasGroupGetsOneAndATemplatesOwnGroupIsKept)
{
	CountingScreen* plain = ShowNamed<"ShopScreen">();
	ASSERT_NE(plain, nullptr);
	ASSERT_NE(plain->Group(), nullptr);
	EXPECT_EQ(plain->Group(), plain->Object().GetComponent<platform::ui::CanvasGroup>());

	CountingScreen* grouped = ShowNamed<"GroupedScreen">();
	ASSERT_NE(grouped, nullptr);
	EXPECT_EQ(grouped->Group(), grouped->Object().GetComponent<platform::ui::CanvasGroup>());
	EXPECT_EQ(grouped->Object().GetComponents<platform::ui::CanvasGroup>().size(), 1u);
}

TEST_F(AScreenTest, ShowingFadesInFromZeroAndShowingAgainRestartsTheFade)
{
	CountingScreen* screen = ShowNamed<"ShopScreen">();
	ASSERT_NE(screen, nullptr);
	EXPECT_EQ(screen->Group()->Alpha(), 0.0f);
	// A quarter of a second falls inside the fade, and the 0.6 seconds stepped further down run
	// past its end.
	app.StepFor(0.25);
	const float halfway = screen->Group()->Alpha();
	EXPECT_GT(halfway, 0.0f);
	EXPECT_LT(halfway, 1.0f);

	// Without a second argument Hide keeps the object, so the pointer taken above still serves
	// after the next show.
	flow->Hide("ShopScreen");
	ShowNamed<"ShopScreen">();
	EXPECT_EQ(screen->Group()->Alpha(), 0.0f) << "the fade starts again from 0";
	app.StepFor(0.6);
	EXPECT_EQ(screen->Group()->Alpha(), 1.0f);
}

TEST_F(AScreenTest, AnimateOutFadesToZeroInHalfTheTimeAndRunsTheCallback)
{
	CountingScreen* screen = ShowNamed<"ShopScreen">();
	ASSERT_NE(screen, nullptr);
	// Lets the fade-in finish first, so that the fade-out starts from full alpha.
	app.StepFor(0.6);
	int finished = 0;
	screen->AnimateOut([&finished] { ++finished; });
	// Two steps of 0.15 seconds bracket the end: the fade still runs after the first and is over,
	// with its callback run once, after the second.
	app.StepFor(0.15);
	EXPECT_GT(screen->Group()->Alpha(), 0.0f);
	EXPECT_EQ(finished, 0);
	app.StepFor(0.15);
	EXPECT_EQ(screen->Group()->Alpha(), 0.0f);
	EXPECT_EQ(finished, 1);
}

TEST_F(AScreenTest, ALanguageChangeRebuildsTheActiveScreensAndAHiddenOneWhenShownAgain)
{
	CountingScreen* shop = ShowNamed<"ShopScreen">();
	auto* overlay = dynamic_cast<CountingScreen*>(flow->Show<"CurrencyOverlay">(GuiScreenType::Overlay));
	ASSERT_NE(shop, nullptr);
	ASSERT_NE(overlay, nullptr);
	localization->SetCurrentLocale("ru_RU");
	EXPECT_EQ(shop->builds, 1);
	EXPECT_EQ(overlay->builds, 1);

	flow->Hide("ShopScreen");
	localization->SetCurrentLocale("en_US");
	EXPECT_EQ(shop->builds, 1) << "hidden: not subscribed";
	EXPECT_EQ(overlay->builds, 2);
	ShowNamed<"ShopScreen">();
	localization->SetCurrentLocale("ru_RU");
	// Showing the screen and the ru_RU change add one build between them, so the change missed
	// while hidden does not cost an extra one.
	EXPECT_EQ(shop->builds, 2) << "subscribed once again, not twice";

	flow->Hide("ShopScreen", true);
	localization->SetCurrentLocale("en_US");
	// The overlay stayed shown through all four locale changes, hence four builds. The shop
	// pointer is not read after the hide with true.
	EXPECT_EQ(overlay->builds, 4);
}

} // namespace
} // namespace Zarnok::UI
