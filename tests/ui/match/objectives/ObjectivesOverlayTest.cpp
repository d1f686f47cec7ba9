/*
 * Checks the objectives overlay: the extermination timer, the list of extraction zones, the
 * capture timer, the extraction hint and the danger sign. SetUp registers the managers in the
 * container and spawns the hero before it makes the overlay, so the overlay finds them from its
 * first frame. The tests then change the world through the managers, the map or an event and read
 * the result from named children of the overlay. The time formatting and the radial fill are
 * tested without the overlay's widgets.
 */
#include "ui/match/objectives/ObjectivesOverlay.h"

#include "match/world/ExterminationManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiTypes.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/match/world/ExtractionTestMap.h"
#include "tests/ui/match/overlays/HudRaid.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/match/objectives/ExterminationTimerWidget.h"
#include "ui/match/objectives/ExtractionZoneItem.h"
#include "ui/match/objectives/ObjectivesComponentTypes.h"
#include "ui/match/objectives/RadialFillSpriteController.h"
#include "ui/meta/TextColorsDesignsContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ObjectivesTest
{
namespace
{

using namespace Zarnok::UI;

std::filesystem::path DataFolder()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

/// The hero's peer on the extraction test map with a countdown on a clock the test sets (warning span 30..60,
/// danger 0..29) and the shipped objectives overlay made once the hero spawned.
class ObjectivesOverlayTest : public OverlaysTest::HudRaid
{
protected:
	ObjectivesOverlayTest()
	{
		platform::ui::RegisterUiComponentTypes();
		RegisterFrameworkTypes();
		RegisterObjectivesComponentTypes();
	}
	~ObjectivesOverlayTest() override { platform::core::Resources::SetRoot(previousRoot); }

	void SetUp() override
	{
		previousRoot = platform::core::Resources::Root();
		// Set before the base SetUp and the map, so that resources they may load come from the
		// data folder too.
		platform::core::Resources::SetRoot(DataFolder());
		HudRaid::SetUp();
		map.emplace(room);
		room.PeerAt(0).Activate();
		ui.emplace();
		tweens.emplace();
		WorldTest::Peer& peer = room.PeerAt(0);
		extermination = &MakeObject("Extermination").AddComponent<Zarnok::ExterminationManager>();
		extermination->warningSettings.span = {30, 60};
		extermination->dangerSettings.span = {0, 29};
		// The manager asks for the time through this lambda, which reads the fixture's now at each
		// call. The countdown therefore stands still however many frames run, unless a test
		// changes now.
		extermination->Initialize({peer.Units, peer.Vitality, &map->ManagerOf(0), [this] { return now; }});
		extermination->SetDelay(0.0f);
		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		container.RegisterInstance<Zarnok::ExterminationManager>(
			platform::core::Handle<Zarnok::ExterminationManager>(extermination));
		container.RegisterInstance<Zarnok::ExtractionManager>(
			platform::core::Handle<Zarnok::ExtractionManager>(&map->ManagerOf(0)));
		// Taken from the container rather than built here, so that the expected colours are looked
		// up by id in a registered design and not written into the tests.
		colors = container.Resolve<TextColorsDesignsContainer>();
		ASSERT_NE(colors, nullptr);
		ASSERT_TRUE(SpawnHero());
		Frames(1);
		const auto document =
			platform::core::Resources::Load<platform::core::ObjectTemplate>("Screens/ObjectivesOverlay");
		ASSERT_NE(document, nullptr);
		platform::ui::Canvas& canvas = platform::ui::CreateCanvas("Canvas", 0);
		platform::ui::RectOf(canvas.Object())->SetSizeDelta({1920.0f, 1080.0f});
		platform::core::SceneObject& root =
			platform::core::Instantiate(*document, platform::ui::RectOf(canvas.Object()), false);
		overlay = root.GetComponent<ObjectivesOverlay>();
		ASSERT_NE(overlay, nullptr);
		Frames(1);
	}

	// The path is relative to the overlay and separates levels with slashes. It must name a child
	// that the document has, because the result is a reference.
	platform::core::SceneObject& Child(const std::string& path) const
	{
		platform::core::Transform* found = overlay->GetTransform().Find(path);
		EXPECT_NE(found, nullptr) << path;
		return found->Object();
	}
	std::string TextOf(const std::string& path) const
	{
		return Child(path).GetComponent<platform::ui::Text>()->GetText();
	}
	platform::math::Color ColorOf(TextColorId id) const { return colors->GetByIdOrDefault(id)->Color(); }
	platform::ui::CanvasGroup& Hint() const
	{
		return *Child("ExtractionHint").GetComponent<platform::ui::CanvasGroup>();
	}
	/// Lets seconds of game time pass.
	void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }

	// Built inside SetUp and not with the fixture, since it needs the room that the base SetUp has
	// prepared.
	std::optional<WorldTest::ExtractionTestMap> map;
	std::optional<platform::ui::UISystem> ui;
	std::optional<platform::tween::TweenSystem> tweens;
	std::filesystem::path previousRoot;
	double now = 1000.0;
	Zarnok::ExterminationManager* extermination = nullptr;
	std::shared_ptr<TextColorsDesignsContainer> colors;
	ObjectivesOverlay* overlay = nullptr;
};

TEST(ExterminationTimerWidget, WritesMinutesAndSecondsAndHoursFromOneHour)
{
	// The hours appear from 3600 s on and are not padded, while minutes and seconds keep two
	// digits: 3725 = 1 * 3600 + 2 * 60 + 5 gives 1:02:05. One second less than an hour still has
	// the short form.
	const std::vector<std::pair<int, std::string>> cases{{0, "00:00"},       {59, "00:59"},     {300, "05:00"},
	                                                     {3599, "59:59"},    {3600, "1:00:00"}, {3725, "1:02:05"},
	                                                     {36000, "10:00:00"}};
	for (const auto& [seconds, shown] : cases)
	{
		EXPECT_EQ(ExterminationTimerWidget::FormatTime(seconds), shown) << seconds;
	}
}

struct TimerCase
{
	// Seconds left, added to now to get the moment at which the countdown ends.
	float countdown;
	const char* shown;
	TextColorId color;
};

TEST_F(ObjectivesOverlayTest, TimerRoundsHalvesToEvenAndTakesTheSpansColours)
{
	// If two of these colours were equal, the colour checks below could not tell the spans apart.
	ASSERT_NE(ColorOf(TextColorId::Warning), ColorOf(TextColorId::Generic));
	ASSERT_NE(ColorOf(TextColorId::Error), ColorOf(TextColorId::Generic));
	ASSERT_NE(ColorOf(TextColorId::Error), ColorOf(TextColorId::Warning));
	// The halves show the rounding: 59.5 goes up to 60 and 58.5 goes down to 58, where rounding
	// halves up would give 59. The other values sit on the edges of the spans, which include both
	// ends: 60 and 30 are Warning, while 61 is Generic and 29 is Error.
	const std::vector<TimerCase> cases{
		{300.0f, "05:00", TextColorId::Generic}, {61.0f, "01:01", TextColorId::Generic},
		{60.0f, "01:00", TextColorId::Warning},  {59.5f, "01:00", TextColorId::Warning},
		{58.5f, "00:58", TextColorId::Warning},  {30.0f, "00:30", TextColorId::Warning},
		{29.0f, "00:29", TextColorId::Error},    {3725.0f, "1:02:05", TextColorId::Generic},
	};
	platform::ui::Text& label = *Child("ExterminationTimer/Value").GetComponent<platform::ui::Text>();
	for (const TimerCase& c : cases)
	{
		// As now does not move, the time left after the frame is exactly the case's countdown.
		extermination->StartCountdown(now + c.countdown);
		Frames(1);
		EXPECT_EQ(label.GetText(), c.shown) << c.countdown;
		EXPECT_EQ(label.GetColor(), ColorOf(c.color)) << c.countdown;
	}
}

TEST_F(ObjectivesOverlayTest, ZoneListShowsEachSpawnedZoneAndHidesTheSpareItems)
{
	const std::vector<Zarnok::ExtractionZone*>& zones = map->ManagerOf(0).Zones();
	// The map has one zone while the overlay holds four items, so three items have nothing to
	// show.
	ASSERT_EQ(zones.size(), 1u);
	const std::vector<std::pair<std::string, bool>> items{
		{"Zone0", true}, {"Zone1", false}, {"Zone2", false}, {"Zone3", false}};
	for (const auto& [name, shown] : items)
	{
		EXPECT_EQ(Child("ExtractionZones/" + name).ActiveSelf(), shown) << name;
	}
	// The label joins a number that starts at 01, although the item's own index is 0, and the name
	// of the zone's object.
	EXPECT_EQ(TextOf("ExtractionZones/Zone0/Name"), "EXFIL01 " + zones.front()->Object().Name());
	EXPECT_EQ(Child("ExtractionZones/Zone0").GetComponent<ExtractionZoneItem>()->Target(), zones.front());
}

TEST_F(ObjectivesOverlayTest, ExtractionTimerCountsTheHerosOwnCaptureWhileInsideTheZone)
{
	Zarnok::ExtractionZone& zone = *map->ManagerOf(0).Zones().front();
	platform::core::SceneObject& timer = Child("ExtractionTimer");
	auto& group = *timer.GetComponent<platform::ui::CanvasGroup>();
	EXPECT_FALSE(overlay->IsExtracting());
	EXPECT_EQ(group.Alpha(), 0.0f);

	// Another unit's capture is further along: the label shows the hero's own time left.
	Zarnok::Unit& other = MakeObject("Other").AddComponent<Zarnok::Unit>();
	// Added before the hero enters, so the other unit is first in the list and a label that simply
	// took the first record would be caught.
	zone.ContestDatas().push_back({&other, false, 0.9f});
	map->PlaceHero(0, WorldTest::ExtractionTestMap::ZoneX);
	Seconds(0.5f);
	ASSERT_TRUE(overlay->IsExtracting());
	EXPECT_EQ(overlay->CurrentExtractionZone(), &zone);
	EXPECT_EQ(group.Alpha(), 1.0f);
	// 5.0 is the full capture time: the hero's own progress is still 0 after half a second, as he
	// shares the zone. Going by the other unit's 0.9 the label would read (1 - 0.9) * 5 = 0.5.
	EXPECT_EQ(TextOf("ExtractionTimer/Value"), "5.0");

	// Alone in the zone the hero's capture runs and the time left falls.
	std::erase_if(zone.ContestDatas(), [&other](const Zarnok::ContestData& entry) { return entry.unit == &other; });
	Seconds(1.0f);
	const Zarnok::ContestData* own = zone.TryGetPrimaryContestData();
	ASSERT_NE(own, nullptr);
	EXPECT_EQ(own->unit, &Hero());
	EXPECT_GT(own->progress, 0.0f);
	// The expected text comes from the actual progress and the same number format, so the check
	// does not depend on how many frames the capture has run.
	EXPECT_EQ(TextOf("ExtractionTimer/Value"),
	          platform::runtime::FormatFloat((1.0f - own->progress) * zone.CaptureTime(), "0.0").value());

	// Leaving hides the timer; the label keeps its last value; entering again shows it once more.
	map->PlaceHero(0, 0.0f);
	// Half a second, or 25 frames, gives the timer's group time to reach its final alpha before it
	// is compared exactly.
	Seconds(0.5f);
	EXPECT_FALSE(overlay->IsExtracting());
	EXPECT_EQ(overlay->CurrentExtractionZone(), nullptr);
	EXPECT_EQ(group.Alpha(), 0.0f);
	map->PlaceHero(0, WorldTest::ExtractionTestMap::ZoneX);
	Seconds(0.5f);
	EXPECT_TRUE(overlay->IsExtracting());
	EXPECT_EQ(group.Alpha(), 1.0f);
}

TEST_F(ObjectivesOverlayTest, HintPlaysOnceAtStartAndASecondRunReplacesTheFirst)
{
	EXPECT_TRUE(Hint().Object().ActiveSelf());
	EXPECT_TRUE(overlay->HintRunning());
	Seconds(1.5f);
	EXPECT_EQ(Hint().Alpha(), 1.0f);
	// 3.5 s in total, past the 3.3 s that a run lasts.
	Seconds(2.0f);
	EXPECT_FALSE(Hint().Object().ActiveSelf());
	EXPECT_FALSE(overlay->HintRunning());

	// A run started 2 s into another one is still showing when the first would have ended (3.3 s).
	overlay->RunExtractionHintSequence();
	Seconds(2.0f);
	overlay->RunExtractionHintSequence();
	Seconds(1.5f);
	// 3.5 s after the first start and 1.5 s into the second run. If the first run were still
	// going, its end would have hidden the hint by now; instead the hint is at full alpha, as it
	// was 1.5 s into the run at the start.
	EXPECT_TRUE(Hint().Object().ActiveSelf());
	EXPECT_EQ(Hint().Alpha(), 1.0f);

	// Neither stopping nor forcing waits for a frame. Stopping hides the hint at once, and a
	// forced run shows it at once but begins from alpha 0.
	overlay->DisableExtractionHintSequence();
	EXPECT_FALSE(Hint().Object().ActiveSelf());
	EXPECT_FALSE(overlay->HintRunning());
	overlay->ForceExtractionHintSequence();
	EXPECT_TRUE(Hint().Object().ActiveSelf());
	EXPECT_EQ(Hint().Alpha(), 0.0f);
	EXPECT_TRUE(overlay->HintRunning());
}

TEST_F(ObjectivesOverlayTest, DangerZoneSignFollowsTheHerosFlag)
{
	platform::core::SceneObject& sign = Child("DangerZone");
	EXPECT_FALSE(sign.ActiveSelf());
	// The sign switches while the event is raised, as no frame runs before the checks.
	Players().onLocalHeroDangerZoneFlagChanged.Raise(true);
	EXPECT_TRUE(sign.ActiveSelf());
	Players().onLocalHeroDangerZoneFlagChanged.Raise(false);
	EXPECT_FALSE(sign.ActiveSelf());
}

TEST_F(ObjectivesOverlayTest, RadialFillSharesTheCircleBetweenTheTwoImagesClamped)
{
	auto& fg = Part<platform::ui::Image>("Fg");
	auto& bg = Part<platform::ui::Image>("Bg");
	// The images are handed over in the callback, so the component has them when it becomes
	// active. Both must carry its colours as soon as AddActive returns, before the first Fill.
	auto& radial = AddActive<RadialFillSpriteController>("Radial",
	                                                     [&](RadialFillSpriteController& made)
	                                                     {
															 made.FgRenderer = &fg;
															 made.BgRenderer = &bg;
														 });
	EXPECT_EQ(fg.GetColor(), radial.fgColor);
	EXPECT_EQ(bg.GetColor(), radial.bgColor);
	// The value is held between 0 and 1 before it is shared out, so the two fills add up to one:
	// 0.25 leaves 0.75 to the background, -1 leaves it the whole circle and 2 leaves it nothing.
	const std::vector<std::pair<float, float>> cases{{0.25f, 0.25f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {1.0f, 1.0f}};
	for (const auto& [value, filled] : cases)
	{
		radial.Fill(value);
		EXPECT_FLOAT_EQ(fg.FillAmount(), filled) << value;
		EXPECT_FLOAT_EQ(bg.FillAmount(), 1.0f - filled) << value;
	}
}

} // namespace
} // namespace ObjectivesTest
