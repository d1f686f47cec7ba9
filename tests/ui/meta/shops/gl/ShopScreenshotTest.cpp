/*
 * Renders the shop and the premium shop and checks the pictures by sampling pixels at places
 * worked out from the rectangles of the screen's objects. Flat areas are compared with the
 * expected colours below, while text and icons are checked by counting the pixels that differ from
 * the colour behind them. Each test opens a screen through the flow, lets frames pass so the
 * picture is current, and then reads it.
 */
#include "platform/ui/Button.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/framework/widgets/TabGroup.h"
#include "ui/meta/shops/PremiumShopScreen.h"
#include "ui/meta/shops/PremiumShopScreenItem.h"
#include "ui/meta/shops/ShopContent_Medicine.h"
#include "ui/meta/shops/ShopContent_Weapon.h"
#include "ui/meta/shops/ShopScreen.h"
#include "ui/meta/shops/ShopTypes.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

// These have to agree with the colours the screens are drawn in; recolouring a screen means
// changing them too.
constexpr Color32 Backdrop{0x12, 0x1A, 0x24, 255};
constexpr Color32 Card{0x1E, 0x2A, 0x3A, 255};
constexpr Color32 SelectedTab{0xE0, 0xA0, 0x30, 255};
constexpr Color32 OtherTab{0x2B, 0x3A, 0x4E, 255};
constexpr Color32 BuyStrip{0x2F, 0x9E, 0x5B, 255};
constexpr Color32 PriceStrip{0x7A, 0x4F, 0xD6, 255};

/// The shop drawn over a new player's profile.
class ShopScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	// gtest constructs the fixture before calling SetUp, so the pointer is already set when the
	// base class gets to work.
	ShopScreenshotTest() { registerScreenTypes = &RegisterShopTypes; }

	/// Cards side by side, inside the screen, each with its name, icon and buy strip drawn.
	template <class TWidget>
	void ExpectCards(std::span<TWidget* const> cards, const char* list)
	{
		// Starting below zero lets the first card begin exactly at the left edge.
		float previousRight = -1.0f;
		for (const TWidget* card : cards)
		{
			const Rect rect = RectOf(*card);
			SCOPED_TRACE(std::string(list) + " card " + card->Data()->ShopProductId);
			EXPECT_GT(rect.x, previousRight) << "cards do not overlap";
			EXPECT_GE(rect.x, 0.0f);
			EXPECT_LE(rect.XMax(), static_cast<float>(Width));
			EXPECT_GT(rect.y, 0.0f);
			// The picture is drawn at half the canvas scale: 340 / 2 = 170 pixels.
			EXPECT_NEAR(rect.width, 170.0f, 1.0f) << "340 of 1920 canvas units";
			previousRight = rect.XMax();
			// Sampled close to the left edge at half height, where the plain background is
			// expected, clear of the name and the icon.
			Fixture::ExpectColor(At(rect, 0.03f, 0.5f), Card, "the card's background");
			Fixture::ExpectColor(At(RectOf(*card, "Buy"), 0.05f, 0.5f), BuyStrip, "the buy strip");
			EXPECT_GT(PixelsUnlike(RectOf(*card, "Name"), Card), 40) << "the item's name";
			EXPECT_GT(PixelsUnlike(RectOf(*card, "Icon"), Card), 200) << "the item's icon";
			// Holds only for lists whose cards all have a soft price, as the two passed in here
			// do.
			EXPECT_GT(PixelsUnlike(RectOf(*card, "Price/Soft"), Card), 50) << "the soft-currency icon";
		}
	}
};

TEST_F(ShopScreenshotTest, TheWeaponsAndMedicineTabsDrawTheirCardsInARow)
{
	flow->GoToShop();
	app->Step();
	auto* screen = dynamic_cast<ShopScreen*>(gui->Find("ShopScreen"));
	ASSERT_NE(screen, nullptr);
	app->Step();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-shop-weapons.png");

	Fixture::ExpectColor(shot->GetPixel(10, 10), Backdrop, "the backdrop");
	Fixture::ExpectColor(At(RectOf(*screen->_TabButtons[0]), 0.05f, 0.5f), SelectedTab, "the selected weapons tab");
	Fixture::ExpectColor(At(RectOf(*screen->_TabButtons[2]), 0.05f, 0.5f), OtherTab, "the medicine tab");
	auto* weapons = dynamic_cast<ShopContent_Weapon*>(screen->_TabContents[0].Get());
	ASSERT_NE(weapons, nullptr);
	ASSERT_EQ(weapons->Widgets().size(), 5u);
	ExpectCards(weapons->Widgets(), "weapons");

	screen->TabGroup()->SetSelectedTab(2, true);
	// The new page has to be drawn before the picture is read, or the samples would still see the
	// weapons.
	Frames(2);
	KeepShot("zarnok-shop-medicine.png");
	Fixture::ExpectColor(At(RectOf(*screen->_TabButtons[2]), 0.05f, 0.5f), SelectedTab, "the selected medicine tab");
	auto* medicine = dynamic_cast<ShopContent_Medicine*>(screen->_TabContents[2].Get());
	ASSERT_NE(medicine, nullptr);
	ASSERT_EQ(medicine->Widgets().size(), 1u);
	ExpectCards(medicine->Widgets(), "medicine");
	EXPECT_FALSE(weapons->Object().ActiveInHierarchy()) << "the weapons page is put away";
}

TEST_F(ShopScreenshotTest, ThePremiumShopDrawsItsCardsSideBySide)
{
	if (IsSkipped())
	{
		return;
	}
	flow->GoToPremiumShop();
	// The colours below are fixed values, and a card still fading in would be blended with what
	// lies behind it.
	auto* screen = AfterFadeIn<PremiumShopScreen>("PremiumShopScreen");
	ASSERT_NE(screen, nullptr);
	KeepShot("zarnok-premium-shop.png");

	Fixture::ExpectColor(shot->GetPixel(10, 10), Backdrop, "the backdrop");
	ASSERT_EQ(screen->Cards().size(), 3u);
	float previousRight = -1.0f;
	for (const PremiumShopScreenItem* card : screen->Cards())
	{
		SCOPED_TRACE(card->Def()->Id);
		const Rect rect = RectOf(*card);
		// This works because each container of the shipped catalogue holds a single card; two
		// cards stacked in one column would share the same x and fail.
		EXPECT_GT(rect.x, previousRight) << "cards do not overlap";
		EXPECT_LE(rect.XMax(), static_cast<float>(Width));
		EXPECT_GT(rect.y, 0.0f);
		previousRight = rect.XMax();
		Fixture::ExpectColor(At(rect, 0.03f, 0.5f), Card, "the card's background");
		Fixture::ExpectColor(At(RectOf(*card, "Price"), 0.03f, 0.5f), PriceStrip, "the price strip");
		EXPECT_GT(PixelsUnlike(RectOf(*card, "Name"), Card), 40) << "the name";
		EXPECT_GT(PixelsUnlike(RectOf(*card, "Price/Label"), PriceStrip), 40) << "the price";
	}
	// The first card stands alone in its column and keeps its own small height; the second fills a
	// row. The factor is a little under the 2 that a card as tall as two small ones would give.
	EXPECT_GT(RectOf(*screen->Cards()[1]).height, RectOf(*screen->Cards()[0]).height * 1.8f)
		<< "a product of several items gets a big card";
}

} // namespace
} // namespace Zarnok::UI
