/*
 * Renders the mercenaries shop with a free and a premium offer and checks the picture by sampling
 * pixels. Background colours are compared at points near an edge, away from the content, while
 * texts are checked by counting pixels that differ from the background behind them.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/mercs/MercOfferWidget.h"
#include "ui/meta/mercs/MercsShopScreen.h"
#include "ui/meta/mercs/MercsTypes.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

constexpr Color32 Card{0x1E, 0x2A, 0x3A, 255};
constexpr Color32 Slot{0x2B, 0x3A, 0x4E, 255};
constexpr Color32 Buy{0x2F, 0x9E, 0x5B, 255};

class MercsShopScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	void SetUp() override
	{
		// The screen's types are registered before the base class sets up its scene.
		RegisterMercsTypes();
		testing::MetaScreenshotTest::SetUp();
	}
};

TEST_F(MercsShopScreenshotTest, BothOfferCardsDrawTheirMercenaryEquipmentAndPrice)
{
	// Leaves a skipped test before flow, gui or app is touched.
	if (IsSkipped())
	{
		return;
	}
	// Both offers are rolled before the shop opens, so the two cards have something to draw.
	SharedLogicCommand::MercsModule::RollAndAddMercOffer(Zarnok::MercOfferType::Free, int64_t{11});
	SharedLogicCommand::MercsModule::RollAndAddMercOffer(Zarnok::MercOfferType::Premium, int64_t{12});
	flow->GoToMercenaryShop();
	auto* shop = dynamic_cast<MercsShopScreen*>(gui->Find("MercsShopScreen"));
	ASSERT_NE(shop, nullptr);
	// The dialog fades in over half a second.
	for (int frame = 0; frame < 60; ++frame)
	{
		app->Step();
	}
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-mercs-shop.png");

	// Starts below zero so that a first card flush with the left edge, at x = 0, still passes the
	// strict comparison.
	float previousRight = -1.0f;
	// Free comes before premium because the loop expects the cards from left to right.
	for (const MercOfferWidget* card : {shop->freeOfferWidget.Get(), shop->premiumOfferWidget.Get()})
	{
		const Rect rect = RectOf(*card);
		EXPECT_GT(rect.x, previousRight) << "the cards side by side";
		EXPECT_LE(rect.XMax(), static_cast<float>(Width));
		previousRight = rect.XMax();
		Fixture::ExpectColor(At(rect, 0.02f, 0.5f), Card, "the card");
		EXPECT_TRUE(card->groupAvailable->ActiveSelf());
		EXPECT_GT(PixelsUnlike(RectOf(*card->nameText), Card), 100) << "the mercenary's name";
		Fixture::ExpectColor(At(RectOf(*card->buyButton), 0.03f, 0.5f), Buy, "the buy button");
		EXPECT_GT(PixelsUnlike(RectOf(*card->priceText), Buy), 40) << "the price";
		for (const MercSlotView& slot : card->displaysConfigs)
		{
			// Holds for empty slots too, since they draw a label in place of an item name.
			EXPECT_GT(PixelsUnlike(RectOf(*slot.nameText), Slot), 40) << "a slot's text";
		}
	}
}

} // namespace
} // namespace Zarnok::UI
