// The client on its shipped data and embedded room, drawn by the OpenGL renderer: in a raid with bots a bot's hit
// kills the hero, and the raid's end opens the summary by itself: the red outcome over its bars on the dark panel
// over the dimmed view, the bot's name as the killer, and the statistics.
#include "match/world/GameplaySceneController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/shell/raid/gl/RaidGlTest.h"
#include "ui/framework/IGui.h"
#include "ui/match/summary/SummaryOverlay.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using platform::math::Color32;
using platform::math::Rect;

class SummaryScreenshotTest : public Fixture::RaidGlTest
{
protected:
	/// The shown summary overlay; nullptr while there is none.
	static const Zarnok::UI::SummaryOverlay* Summary()
	{
		const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::UI::IGui>();
		const platform::core::Component* screen = gui != nullptr ? gui->Find("SummaryOverlay") : nullptr;
		return screen != nullptr && screen->Object().ActiveInHierarchy()
		           ? dynamic_cast<const Zarnok::UI::SummaryOverlay*>(screen)
		           : nullptr;
	}
	/// The screen rectangle of the object at path under the summary.
	static Rect RectOf(const std::string& path)
	{
		const platform::core::Transform* found = Summary()->GetTransform().Find(path);
		const auto* rect = found != nullptr ? found->Object().GetComponent<platform::ui::RectTransform>() : nullptr;
		if (rect == nullptr || !found->Object().ActiveInHierarchy())
		{
			ADD_FAILURE() << path << " is drawn";
			return {};
		}
		return platform::ui::RectTransformUtility::PixelRect(*rect);
	}

	static bool IsResultRed(Color32 c) { return c.r > 180 && c.g < 110 && c.b < 100; }
	static bool IsPanel(Color32 c) { return c.r < 40 && c.g < 45 && c.b < 55 && c.b >= c.r; }
	static bool IsBright(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
};

TEST_F(SummaryScreenshotTest, ADeathByABotsHitOpensTheSummaryInRedWithTheBotAsTheKiller)
{
	ASSERT_NO_FATAL_FAILURE(EnterRaidThroughTheMenus());
	Zarnok::Unit* hero = LocalHero();
	ASSERT_NE(hero, nullptr);
	StopEveryUnitBut(*hero);
	Zarnok::Unit* bot = FirstOther(*hero, Zarnok::Unit::UnitAssignmentType::BotPlayer);
	ASSERT_NE(bot, nullptr);
	PlaceBeside(*hero, *bot, {2.0f, 0.0f, 0.0f});
	// The raid's units go once the summary is open.
	const std::string killer = bot->NickName;
	ASSERT_FALSE(killer.empty());
	ASSERT_NO_FATAL_FAILURE(Hit(*bot, *hero, 1000000));
	const auto* raid = dynamic_cast<const Zarnok::GameplaySceneController*>(Switcher()->ActiveSceneController());
	ASSERT_NE(raid, nullptr);
	ASSERT_TRUE(app->StepUntil([raid] { return raid->MatchEnded(); }, 600)) << "the hit kills the hero";
	ASSERT_TRUE(app->StepUntil([] { return Summary() != nullptr; }, 600)) << "the summary opens by itself";
	app->StepFor(1.0);
	Keep("zarnok-raid-summary.png");
	ASSERT_NE(shot, nullptr);
	const Zarnok::UI::SummaryOverlay* summary = Summary();
	ASSERT_NE(summary, nullptr);

	EXPECT_TRUE(summary->killerInfoObject->ActiveSelf()) << "a unit dealt the hit";
	EXPECT_EQ(summary->killerNameText->GetText(), platform::ui::EscapeRichText(killer)) << "never markup";
	EXPECT_GT(ShareIn(RectOf("Panel/Result"), IsResultRed), 0.05) << "the outcome in red";
	EXPECT_GT(ShareIn(RectOf("Panel/ResultBarLeft"), IsResultRed), 0.8) << "its bars in red";
	EXPECT_GT(ShareIn(RectOf("Panel/ResultBarRight"), IsResultRed), 0.8);
	const Rect panel = RectOf("Panel");
	EXPECT_GT(ShareIn({panel.x + 10.0f, panel.y + 10.0f, 30.0f, panel.height - 20.0f}, IsPanel), 0.9)
		<< "the panel's dark edge";
	EXPECT_GT(ShareIn(RectOf("Panel/Killer/KilledBy/Name"), IsBright), 0.02) << "the killer's name";
	EXPECT_GT(ShareIn(RectOf("Panel/Statistics/Time/Value"), IsBright), 0.02) << "the raid's time";
	EXPECT_GT(ShareIn(RectOf("Panel/LeaveButton"), [](Color32 c) { return c.b > 150 && c.b > c.r + 80; }), 0.5)
		<< "the blue leave button";
	EXPECT_GT(ShareIn({20.0f, 20.0f, 120.0f, 120.0f}, [](Color32 c) { return c.r + c.g + c.b < 120; }), 0.9)
		<< "the view dimmed beside the panel";
}

} // namespace
