/*
 * Renders the bestiary for a player with one looted badge and checks the pixels of the pictures it
 * keeps. The areas to check come from the live widgets' rectangles: single points are compared
 * with flat colours, while pixel counts stand for text, icons, models and silhouettes. The checks
 * read the latest shot, so after a change on screen a new one has to be taken first, as happens
 * when the zombie is selected.
 */
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/bestiary/BestiaryScreen.h"
#include "ui/meta/bestiary/BestiaryTypes.h"
#include "ui/meta/bestiary/MonsterPartWidget.h"
#include "ui/meta/bestiary/MonsterWidget.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::math::Color32;
using platform::math::Rect;

// UnexploredCard and InfoPanel have equal bytes but describe different areas, so one can change
// without the other.
constexpr Color32 ExploredCard{0x24, 0x3A, 0x2E, 255};
constexpr Color32 UnexploredCard{0x1E, 0x2A, 0x3A, 255};
constexpr Color32 CardBackdrop{0x2B, 0x3A, 0x4E, 255};
constexpr Color32 ViewBackdrop{0x22, 0x30, 0x3F, 255};
constexpr Color32 Selection{0xE0, 0xA0, 0x30, 255};
constexpr Color32 InfoPanel{0x1E, 0x2A, 0x3A, 255};

/// Pixels of rect in the flat silhouette's near-black.
int SilhouettePixels(const platform::render::Texture2D& shot, const Rect& rect)
{
	int count = 0;
	// The edges are cut to whole pixels and the far ones are left out: a span from 10.6 to 14.2
	// covers pixels 10 to 13.
	for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.YMax()); ++y)
	{
		for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.XMax()); ++x)
		{
			const Color32 p = shot.GetPixel(x, y);
			// The limits lie a little above the silhouette's 5, 8, 12 and well below both
			// backdrops, the darker of which is 34, 48, 63. The condition adds 1 for a matching
			// pixel and 0 for any other.
			count += p.r < 16 && p.g < 20 && p.b < 24;
		}
	}
	return count;
}

/// A player who has looted one bandit badge: the bandit explored, the zombie and the mutant silhouettes.
class BestiaryScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	BestiaryScreenshotTest()
	{
		// The constructor only records what the base fixture is to register and which further data
		// folders it needs, added to those already listed.
		registerScreenTypes = &RegisterBestiaryTypes;
		dataFolders.insert(dataFolders.end(), {"Configs", "Visuals", "Animations"});
	}
	// The badge has to be in the profile before the test opens the screen, so that the first
	// picture already shows the bandit explored.
	void Prepare() override
	{
		SharedLogicCommand::ItemsRoutingModule::TryAddItem(M::ItemData{"MonsterPart_BanditBadge", 1});
	}
};

TEST_F(BestiaryScreenshotTest, TheCardsShowTheExploredMonsterAndSilhouettesAndTheLargeViewTheSelectedOne)
{
	flow->GoToBestiary();
	// The shot waits for the fade-in, since a half-transparent screen would blend the colours
	// compared below.
	auto* screen = AfterFadeIn<BestiaryScreen>("BestiaryScreen");
	ASSERT_NE(screen, nullptr);
	KeepShot("zarnok-bestiary.png");

	const Rect list = RectOf(*screen, "Panel/List");
	ASSERT_EQ(screen->Widgets().size(), 3u);
	// Starts one unit above the list because the comparison is strict: a first card whose top
	// touches the list's top still passes. After that each card's top must lie below the bottom of
	// the one before.
	float previousTop = list.YMax() + 1.0f;
	for (const MonsterWidget* card : screen->Widgets())
	{
		SCOPED_TRACE(card->nameText->GetText());
		const Rect rect = RectOf(*card);
		EXPECT_LT(rect.YMax(), previousTop) << "the cards one under the other";
		EXPECT_GE(rect.y, list.y - 1.0f) << "inside the list";
		EXPECT_NEAR(rect.width, list.width, 1.0f);
		previousTop = rect.y;
		const bool explored = card == screen->Widgets().front();
		const Color32 back = explored ? ExploredCard : UnexploredCard;
		// A point near the right edge, clear of the selection strip, which is probed at the far
		// left further down.
		Fixture::ExpectColor(At(rect, 0.97f, 0.5f), back, "the card");
		EXPECT_GT(PixelsUnlike(RectOf(*card->nameText), back), 100) << "the name";
		const Rect preview = RectOf(*card->previewImage);
		Fixture::ExpectColor(At(preview, 0.03f, 0.97f), CardBackdrop, "the preview's backdrop");
		// The same count serves both cases: an explored model may have a few dark pixels, under
		// 50, while a silhouette must give more than 800.
		const int dark = SilhouettePixels(*shot, preview);
		if (explored)
		{
			EXPECT_GT(PixelsUnlike(preview, CardBackdrop), 800) << "the lit model";
			EXPECT_LT(dark, 50) << "no silhouette";
		}
		else
		{
			EXPECT_GT(dark, 800) << "the silhouette";
			EXPECT_GT(BrightPixels(RectOf(*card->lockObject)), 100) << "the lock";
		}
	}
	Fixture::ExpectColor(At(RectOf(*screen->Widgets()[0]), 0.005f, 0.5f), Selection, "the selected card's strip");
	Fixture::ExpectColor(At(RectOf(*screen->Widgets()[1]), 0.005f, 0.5f), UnexploredCard, "no strip");

	const Rect view = RectOf(*screen->previewImage);
	Fixture::ExpectColor(At(view, 0.03f, 0.03f), ViewBackdrop, "the large view's backdrop");
	EXPECT_GT(PixelsUnlike(view, ViewBackdrop), 5000) << "the selected bandit, large";
	EXPECT_LT(SilhouettePixels(*shot, view), 200);
	EXPECT_FALSE(screen->lockObject->ActiveInHierarchy()) << "no lock on an explored monster";

	ASSERT_EQ(screen->PartWidgets().size(), 1u);
	const MonsterPartWidget& part = *screen->PartWidgets()[0];
	EXPECT_EQ(part.iconImage->GetSprite()->Name, "icon_monsterpart_banditbadge");
	EXPECT_GT(PixelsUnlike(RectOf(*part.iconImage), InfoPanel), 300) << "the part's icon";
	EXPECT_GT(PixelsUnlike(RectOf(*part.countText), InfoPanel), 80) << "its count";
	EXPECT_GT(PixelsUnlike(RectOf(*screen->monsterNameText), InfoPanel), 200) << "the name";
	EXPECT_GT(PixelsUnlike(RectOf(*screen->descriptionText), InfoPanel), 200) << "the description";
	EXPECT_GT(PixelsUnlike(RectOf(*screen->habitatsText), InfoPanel), 150) << "the maps";

	// The rectangle in view is used again for the second picture, which holds as long as selecting
	// a card does not move the large view.
	screen->Widgets()[1]->button->Press();
	Frames(3);
	KeepShot("zarnok-bestiary-zombie.png");
	EXPECT_GT(SilhouettePixels(*shot, view), 5000) << "the unexplored zombie, large";
	EXPECT_GT(BrightPixels(RectOf(*screen->lockObject)), 300) << "with its lock";
	EXPECT_GT(PixelsUnlike(RectOf(*screen, "Panel/Info/Unexplored/Text"), InfoPanel), 200) << "the hint";
}

} // namespace
} // namespace Zarnok::UI
