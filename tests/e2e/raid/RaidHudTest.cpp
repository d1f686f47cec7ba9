// The raid's HUD in a new player's tutorial raid of the client on its shipped data and the room service it starts
// itself, headless: the controls overlay comes with the hero and goes when the raid ends, the HUD reaches the
// raid's managers through the root container while the raid runs, and a player with nothing but the mouse on the
// on-screen sticks walks the hero and shoots, the M key and the map buttons show and hide the raid's map, and the
// raid's end opens its summary by itself, whose leave button (or Escape) returns to the meta scene.
#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/BattleStatisticsManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "shell/scenes/AppManager.h"
#include "tests/e2e/raid/HeadlessClientTest.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/IGui.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/match/overlays/MapMarkerEntry.h"
#include "ui/match/overlays/MapMarkerWidgets.h"
#include "ui/match/overlays/MapMarkersDisplay.h"
#include "ui/match/overlays/MapOverlay.h"
#include "ui/match/summary/SummaryOverlay.h"
#include "ui/match/summary/SummaryTexts.h"
#include "ui/meta/FlowController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

namespace
{

using DependencyInjectionCore::ContainerHolder;
using platform::math::Vector2;

class RaidHudTest : public RaidTest::HeadlessClientTest
{
protected:
	void SetUp() override { StartClient(scratch.Path(), ZARNOK_DESIGN_DATA); }

	void EnterTheTutorialRaid()
	{
		ASSERT_TRUE(StartIntoARaid([] { return LocalHero() != nullptr; }, 3000)) << "a new player's tutorial raid";
	}

	/// The active screen of that name on the screen manager; nullptr when it is not shown.
	static const platform::core::Component* ShownScreen(std::string_view name)
	{
		const auto gui = ContainerHolder::Container().Resolve<Zarnok::UI::IGui>();
		const platform::core::Component* screen = gui != nullptr ? gui->Find(name) : nullptr;
		return screen != nullptr && screen->Object().ActiveInHierarchy() ? screen : nullptr;
	}

	/// The centre of the active object at path under the shown screen of that name, in screen pixels; none while
	/// there is no such object.
	static std::optional<Vector2> CentreOf(std::string_view screen, std::string_view path)
	{
		const platform::core::Component* overlay = ShownScreen(screen);
		const platform::core::Transform* found = overlay != nullptr ? overlay->GetTransform().Find(path) : nullptr;
		const auto* rect = found != nullptr ? found->Object().GetComponent<platform::ui::RectTransform>() : nullptr;
		if (rect == nullptr || !found->Object().ActiveInHierarchy())
		{
			return std::nullopt;
		}
		return platform::ui::RectTransformUtility::PixelRect(*rect).Center();
	}

	/// The left mouse button goes down and up at at (screen pixels), then half a second passes.
	void Click(Vector2 at)
	{
		input->QueueEvent(platform::input::MouseMotionEvent{at});
		input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, true, at});
		app->Step();
		input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, false, at});
		app->StepFor(0.5);
	}

	/// The left mouse button goes down at at (screen pixels), moves by each step in turn, one a frame, and stays
	/// down there for holdSeconds before it goes up, as a finger on a stick.
	void DragAndHold(Vector2 at, Vector2 by, double holdSeconds)
	{
		input->QueueEvent(platform::input::MouseMotionEvent{at});
		input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, true, at});
		app->Step();
		for (int step = 1; step <= 5; ++step)
		{
			input->QueueEvent(platform::input::MouseMotionEvent{at + by * (static_cast<float>(step) / 5.0f)});
			app->Step();
		}
		app->StepFor(holdSeconds);
		input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, false, at + by});
		app->Step();
	}

	/// After the raid's end the summary opens by itself once the raid has left the room, with the raid's outcome, no
	/// killer (nothing killed the hero) and the statistics' raid time (on the room's clock); the summary is returned.
	const Zarnok::UI::SummaryOverlay* ExpectTheSummaryOf(const Zarnok::GameplaySceneController& raid,
	                                                     const std::string& outcomeKey)
	{
		EXPECT_EQ(ShownScreen("SummaryOverlay"), nullptr) << "not before the end screen's delay";
		const auto* summary = static_cast<const Zarnok::UI::SummaryOverlay*>(nullptr);
		const bool shown = app->StepUntil(
			[&summary]
			{
				summary = dynamic_cast<const Zarnok::UI::SummaryOverlay*>(ShownScreen("SummaryOverlay"));
				return summary != nullptr;
			},
			600);
		EXPECT_TRUE(shown) << "the summary opens without a key";
		if (!shown)
		{
			return nullptr;
		}
		const auto texts = ContainerHolder::Container().Resolve<TavrikLib::Localization::ILocalization>();
		EXPECT_EQ(summary->resultText->GetText(), texts->Get(outcomeKey));
		EXPECT_FALSE(summary->killerInfoObject->ActiveSelf()) << "no unit dealt the end";
		const Zarnok::BattleStatisticsManager* statistics = raid.Services().Statistics;
		EXPECT_EQ(summary->timeText->GetText(), Zarnok::UI::FormatRaidTime(statistics->RaidTimeInSeconds()));
		EXPECT_EQ(summary->damageReceivedText->GetText(), std::to_string(statistics->DamageReceived() / 100));
		return summary;
	}

	static bool InTheMetaScene() { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }

	platform::core::ScratchDirectory scratch;
};

TEST_F(RaidHudTest, TheControlsOverlayComesWithTheHeroAndItsSettingsButtonEndsTheRaidWhichClosesIt)
{
	ASSERT_NO_FATAL_FAILURE(EnterTheTutorialRaid());
	Zarnok::GameplaySceneController* raid = Raid();
	ASSERT_NE(raid, nullptr);
	DependencyInjectionCore::Container& container = ContainerHolder::Container();
	EXPECT_EQ(container.Resolve<Zarnok::PlayersManager>().get(), raid->Services().Players)
		<< "the HUD reaches the raid's managers through the root container";
	EXPECT_EQ(container.Resolve<Zarnok::GameplaySceneController>().get(), raid);
	ASSERT_NE(ShownScreen("ControlsOverlay"), nullptr) << "the controls overlay shows once the hero is assigned";

	const std::optional<Vector2> settings = CentreOf("ControlsOverlay", "Settings");
	ASSERT_TRUE(settings.has_value());
	Click(*settings);
	const auto flow = container.Resolve<Zarnok::UI::FlowController>();
	ASSERT_NE(flow, nullptr);
	auto* leave = flow->GetDialog<Zarnok::UI::GenericRichMessageBoxScreen>();
	ASSERT_NE(leave, nullptr) << "the settings button asks whether to leave the raid";
	leave->OnPressA();
	ASSERT_TRUE(app->StepUntil([raid] { return raid->MatchEnded(); }, 600)) << "yes: the hero dies, the raid ends";
	EXPECT_TRUE(raid->Services().Players->LocalControlledUnit()->Vitality()->IsDead());
	EXPECT_EQ(ShownScreen("ControlsOverlay"), nullptr) << "the raid's end closes the controls overlay";

	Switcher()->GoToMeta();
	ASSERT_TRUE(app->StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600));
	EXPECT_FALSE(container.IsRegistred<Zarnok::PlayersManager>()) << "the raid's managers leave the container";
	EXPECT_FALSE(container.IsRegistred<Zarnok::GameplaySceneController>());
}

TEST_F(RaidHudTest, TheMouseOnTheOnScreenSticksAloneWalksTheHeroAndShoots)
{
	ASSERT_NO_FATAL_FAILURE(EnterTheTutorialRaid());
	Zarnok::Unit* hero = LocalHero();
	ASSERT_NE(hero, nullptr);
	const std::optional<Vector2> move = CentreOf("ControlsOverlay", "MoveStick");
	const std::optional<Vector2> shoot = CentreOf("ControlsOverlay", "ShootStick");
	ASSERT_TRUE(move.has_value());
	ASSERT_TRUE(shoot.has_value());

	const platform::math::Vector3 from = hero->GetTransform().Position();
	DragAndHold(*move, {0.0f, 150.0f}, 1.5);
	const platform::math::Vector3 walked = hero->GetTransform().Position() - from;
	EXPECT_GT(walked.z, 1.0f) << "the stick pushed up walks the hero forward";
	EXPECT_LT(std::abs(walked.x), walked.z / 2.0f);
	app->StepFor(0.5);
	EXPECT_LT((hero->GetTransform().Position() - from).z - walked.z, 0.5f) << "released, the hero stops";

	auto* weapons = hero->GetComponent<Zarnok::UnitWeaponController>();
	ASSERT_NE(weapons, nullptr);
	int shots = 0;
	const auto shotHandler = weapons->OnShot.AddCallable([&shots](Zarnok::Weapon&) { ++shots; });
	// The kit comes with an empty magazine: the held trigger reloads it first, then fires.
	DragAndHold(*shoot, {150.0f, 0.0f}, 4.0);
	weapons->OnShot.Remove(shotHandler);
	EXPECT_GT(shots, 0) << "the shooting stick held aside aims and fires";
}

TEST_F(RaidHudTest, TheMKeyAndTheMapButtonsOpenAndCloseTheMapWithTheTutorialsLayoutTheHeroAndTheExtraction)
{
	ASSERT_NO_FATAL_FAILURE(EnterTheTutorialRaid());
	Zarnok::GameplaySceneController* raid = Raid();
	ASSERT_NE(raid, nullptr);
	ASSERT_EQ(ShownScreen("MapOverlay"), nullptr);
	Tap(platform::input::Key::M);
	const auto* map = dynamic_cast<const Zarnok::UI::MapOverlay*>(ShownScreen("MapOverlay"));
	ASSERT_NE(map, nullptr) << "M opens the map";
	EXPECT_EQ(ShownScreen("ControlsOverlay"), nullptr) << "in the controls' place";

	DependencyInjectionCore::Container& container = ContainerHolder::Container();
	const auto texts = container.Resolve<TavrikLib::Localization::ILocalization>();
	ASSERT_NE(texts, nullptr);
	EXPECT_EQ(map->nameText->GetText(), texts->Get("Map/Tutorial_Name"));
	const auto gui = container.Resolve<Zarnok::UI::ZarnokGui>();
	ASSERT_NE(gui, nullptr);
	ASSERT_TRUE(gui->Sprites()->Contains("map_layout_tutorial"));
	EXPECT_EQ(map->layoutImage->GetSprite(), gui->Sprites()->GetSprite("map_layout_tutorial"));
	const auto* markers = map->GetTransform().Find("Markers")->Object().GetComponent<Zarnok::UI::MapMarkersDisplay>();
	ASSERT_NE(markers, nullptr);
	const auto* hero = LocalHero()->GetComponent<Zarnok::UI::HeroMapMarkerEntry>();
	ASSERT_NE(hero, nullptr) << "the local hero carries his map marker";
	EXPECT_NE(dynamic_cast<Zarnok::UI::HeroMapMarkerWidget*>(markers->WidgetOf(*hero)), nullptr);
	const std::vector<Zarnok::ExtractionZone*>& zones = raid->Services().MapServices.Extraction->Zones();
	ASSERT_FALSE(zones.empty());
	for (const Zarnok::ExtractionZone* zone : zones)
	{
		const auto* entry = zone->GetComponent<Zarnok::UI::ExtractionMapMarkerEntry>();
		ASSERT_NE(entry, nullptr) << "every extraction zone carries its map marker";
		const auto* widget = dynamic_cast<Zarnok::UI::ExtractionMapMarkerWidget*>(markers->WidgetOf(*entry));
		ASSERT_NE(widget, nullptr);
		EXPECT_FALSE(widget->nameText->GetText().empty()) << zone->nameLocalizationKey << " has a text";
		EXPECT_EQ(widget->nameText->GetText(), texts->Get(zone->nameLocalizationKey));
	}

	Tap(platform::input::Key::M);
	EXPECT_EQ(ShownScreen("MapOverlay"), nullptr) << "M again closes it";
	ASSERT_NE(ShownScreen("ControlsOverlay"), nullptr) << "the controls come back";

	// Held, the controls' map button shows the map over them; let go, it hides.
	const std::optional<Vector2> mapButton = CentreOf("ControlsOverlay", "MapButton");
	ASSERT_TRUE(mapButton.has_value());
	input->QueueEvent(platform::input::MouseMotionEvent{*mapButton});
	input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, true, *mapButton});
	app->StepFor(0.5);
	EXPECT_TRUE(CentreOf("ControlsOverlay", "Map").has_value()) << "held, the map shows";
	EXPECT_EQ(ShownScreen("MapOverlay"), nullptr) << "over the controls, not as the map screen";
	input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, false, *mapButton});
	app->Step();
	EXPECT_FALSE(CentreOf("ControlsOverlay", "Map").has_value()) << "let go, it hides";

	// The map screen's own button closes what M opened.
	Tap(platform::input::Key::M);
	ASSERT_NE(ShownScreen("MapOverlay"), nullptr);
	const std::optional<Vector2> closeButton = CentreOf("MapOverlay", "CloseButton");
	ASSERT_TRUE(closeButton.has_value());
	Click(*closeButton);
	EXPECT_EQ(ShownScreen("MapOverlay"), nullptr) << "the map's own button closes it";
	EXPECT_NE(ShownScreen("ControlsOverlay"), nullptr);
}

TEST_F(RaidHudTest, AnExtractionOpensTheSummaryByItselfAndItsLeaveButtonReturnsToTheMetaScene)
{
	ASSERT_NO_FATAL_FAILURE(EnterTheTutorialRaid());
	Zarnok::GameplaySceneController* raid = Raid();
	ASSERT_NE(raid, nullptr);
	const Zarnok::ExtractionManager* extraction = raid->Services().MapServices.Extraction;
	ASSERT_FALSE(extraction->Zones().empty());
	const auto extracted = [raid] { return raid->MatchEnded(); };
	ASSERT_TRUE(WalkTo(extraction->Zones().front()->GetTransform().Position(), 0.5f, extracted, 3000));
	ASSERT_TRUE(app->StepUntil(extracted, 3000)) << "standing in the zone extracts the hero";
	ASSERT_TRUE(extraction->LocalHeroExtracted());
	ASSERT_NE(ExpectTheSummaryOf(*raid, "EndGame/Extracted"), nullptr);

	app->StepFor(1.0);
	const std::optional<Vector2> leave = CentreOf("SummaryOverlay", "Panel/LeaveButton");
	ASSERT_TRUE(leave.has_value());
	Click(*leave);
	ASSERT_TRUE(app->StepUntil(InTheMetaScene, 600)) << "the leave button loads the meta scene";
	EXPECT_EQ(ShownScreen("SummaryOverlay"), nullptr) << "the match's screens close with it";
}

TEST_F(RaidHudTest, ADeathOpensTheSummaryByItselfAndEscapeThenGoesBackInsteadOfOfferingToLeave)
{
	ASSERT_NO_FATAL_FAILURE(EnterTheTutorialRaid());
	Zarnok::GameplaySceneController* raid = Raid();
	ASSERT_NE(raid, nullptr);
	const std::optional<Vector2> settings = CentreOf("ControlsOverlay", "Settings");
	ASSERT_TRUE(settings.has_value());
	Click(*settings);
	const auto flow = ContainerHolder::Container().Resolve<Zarnok::UI::FlowController>();
	auto* leave = flow->GetDialog<Zarnok::UI::GenericRichMessageBoxScreen>();
	ASSERT_NE(leave, nullptr);
	leave->OnPressA();
	ASSERT_TRUE(app->StepUntil([raid] { return raid->MatchEnded(); }, 600)) << "the hero dies";
	ASSERT_NE(ExpectTheSummaryOf(*raid, "EndGame/Dead"), nullptr);

	Tap(platform::input::Key::Escape);
	EXPECT_EQ(flow->GetDialog<Zarnok::UI::GenericRichMessageBoxScreen>(), nullptr)
		<< "no \"Leave the raid?\" once the raid is over";
	ASSERT_TRUE(app->StepUntil(InTheMetaScene, 600)) << "back from the summary: the meta scene";
}

} // namespace
