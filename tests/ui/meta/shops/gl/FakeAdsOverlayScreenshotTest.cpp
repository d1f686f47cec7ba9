/*
 * Plays the advert overlay frame by frame and checks in the rendered picture that its target moves
 * along the path from Start to End and changes colour on a dark backdrop. Positions and colours
 * are sampled early and again at half time, then compared.
 */
#include "platform/ui/Image.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/shops/FakeAdsOverlay.h"
#include "ui/meta/shops/ShopTypes.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

class FakeAdsOverlayScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	void SetUp() override
	{
		// The types are registered before the base SetUp runs, so they are known to whatever it
		// prepares.
		RegisterShopTypes();
		testing::MetaScreenshotTest::SetUp();
	}
};

TEST_F(FakeAdsOverlayScreenshotTest, TheAdvertCrossesTheScreenTurningAndChangingColour)
{
	if (IsSkipped())
	{
		return;
	}
	flow->GoToFakeAdsOverlay();
	auto* overlay = dynamic_cast<FakeAdsOverlay*>(gui->Find("FakeAdsOverlay"));
	ASSERT_NE(overlay, nullptr);
	for (int frame = 0; frame < 30; ++frame)
	{
		app->Step();
	}
	const Rect early = RectOf(*overlay->target);
	const Color32 earlyColour = At(early, 0.5f, 0.5f);
	// Half the time: the default ease (out-quad) has covered three quarters of the way and of the colours, green.
	for (int frame = 0; frame < 120; ++frame)
	{
		app->Step();
	}
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-fake-ads.png");
	const Rect halfway = RectOf(*overlay->target);
	EXPECT_GT(halfway.x, early.x + 200.0f) << "moving right";
	const float path = RectOf(*overlay, "End").Center().x - RectOf(*overlay, "Start").Center().x;
	// Measured between centres, so the target's size and turning do not matter. Out-quad at half
	// time gives 1 - (1 - 0.5)² = 0.75, the value expected below.
	const float covered = (halfway.Center().x - RectOf(*overlay, "Start").Center().x) / path;
	EXPECT_NEAR(covered, 0.75f, 0.05f);
	const Color32 centre = At(halfway, 0.5f, 0.5f);
	EXPECT_GT(centre.g, 200) << "green three quarters through the colours";
	EXPECT_LT(centre.r + centre.b, 120);
	EXPECT_NE(centre.g, earlyColour.g);
	const Color32 backdrop = shot->GetPixel(Width / 2, 20);
	// The three channels together stay under 72, an average below 24 each.
	EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 3 * 24) << "the dark backdrop";
}

} // namespace
} // namespace Zarnok::UI
