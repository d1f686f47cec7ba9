/*
 * Checks how HUD markers get from world objects to the screen. A test puts a marker entry on an
 * object, runs a frame so that the display can give it a widget, and then reads that widget
 * through WidgetOf. The noise tests start further back: a noise goes to the noise manager, the
 * markers feed turns it into an entry, and the display shows it. Frames last 0.02 s, and the frame
 * counts in the timing checks rest on that.
 */
#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/NoiseSettings.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/MonsterController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/ui/match/markers/HudMarkersRaid.h"
#include "ui/framework/toolkit/Bar.h"
#include "ui/match/markers/AttentionHUDMarkerEntry.h"
#include "ui/match/markers/AttentionMarkerWidget.h"
#include "ui/match/markers/AttentionMarkersController.h"
#include "ui/match/markers/ExtractionMarkerEntry.h"
#include "ui/match/markers/ExtractionMarkerWidget.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"
#include "ui/match/markers/FloatingTextHUDMarkerWidget.h"
#include "ui/match/markers/HUDMarkersDesignContainer.h"
#include "ui/match/markers/HUDMarkersDisplay.h"
#include "ui/match/markers/HeroHUDMarkerEntry.h"
#include "ui/match/markers/LocalHeroHUDMarkerWidget.h"
#include "ui/match/markers/MobHUDMarkerEntry.h"
#include "ui/match/markers/MobHUDMarkerWidget.h"
#include "ui/match/markers/NoiseHUDMarkerEntry.h"
#include "ui/match/markers/NoiseHUDMarkerWidget.h"
#include "ui/match/markers/NoiseMarkersFeed.h"
#include "ui/match/markers/ObjectiveMarkerEntry.h"
#include "ui/match/markers/ObjectiveMarkerWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace MarkersTest
{
namespace
{

using platform::math::Vector3;
using namespace Zarnok::UI;

/// An entry of another display (the map's): the HUD shows nothing for it.
class MapMarkerEntry final : public OlvernLib::UI::MarkerEntry
{
public:
	// The entry offers the World mode that HUD markers use as well, so the missing widget comes
	// from its kind and not from its mode.
	OlvernLib::UI::MarkerModes Modes() const override { return OlvernLib::UI::MarkerModesWorld; }
	Vector3 PivotPosition() const override { return GetTransform().Position(); }
	Vector3 WidgetPosition() const override { return GetTransform().Position(); }
};

class MarkersTest : public HudMarkersRaid
{
};

TEST_F(MarkersTest, EachKindTakesItsWidgetFromItsPoolAndAMapEntryNone)
{
	auto& floating = Entry<FloatingTextHUDMarkerEntry>("Floating", {0, 0, 10});
	floating.text = "+25";
	auto& objective = Entry<ObjectiveMarkerEntry>("Objective", {1, 0, 10});
	auto& mob = Entry<MobHUDMarkerEntry>("Mob", {-1, 0, 10});
	// A mob marker switches itself off when its lifetime runs out, so it needs time left to still
	// have a widget after the frame.
	mob.lifetime = 1.0f;
	auto& map = Entry<MapMarkerEntry>("Map", {0, 1, 10});
	Frames(1);
	EXPECT_NE(WidgetOf<FloatingTextHUDMarkerWidget>(floating), nullptr);
	EXPECT_NE(WidgetOf<ObjectiveMarkerWidget>(objective), nullptr);
	EXPECT_NE(WidgetOf<MobHUDMarkerWidget>(mob), nullptr);
	EXPECT_EQ(display->WidgetOf(map), nullptr);

	// Kept as a bare address, since only identity tells a reused widget from a new one of the same
	// kind. Switching the entry off gives the widget back, and switching it on makes the display
	// look for one again.
	OlvernLib::UI::MarkerWidget* returned = display->WidgetOf(mob);
	mob.SetEnabled(false);
	mob.SetEnabled(true);
	Frames(1);
	EXPECT_EQ(display->WidgetOf(mob), returned) << "the pool hands the returned widget out again";
}

TEST_F(MarkersTest, WidgetsAreOrderedBySortingOrderThenDistanceWithFloatingTextsOnTop)
{
	// The distances from the camera at the origin are picked to pull against the sorting order.
	// The mob at 3 is the nearest and would come first by distance alone, yet it must come after
	// the objective at 20. Between the two objectives the order is equal, so 5 comes before 20.
	auto& far = Entry<ObjectiveMarkerEntry>("Far", {0, 0, 20});
	auto& near = Entry<ObjectiveMarkerEntry>("Near", {0, 0, 5});
	auto& floating = Entry<FloatingTextHUDMarkerEntry>("Floating", {0, 0, 30});
	auto& mob = Entry<MobHUDMarkerEntry>("Mob", {0, 0, 3});
	mob.lifetime = 1.0f;
	Frames(1);
	// Uses the widget without a null check, so it may be called only for entries that the frame
	// above has given one.
	const auto index = [this](const OlvernLib::UI::MarkerEntry& entry)
	{ return display->WidgetOf(entry)->Transform().SiblingIndex(); };
	EXPECT_LT(index(near), index(far));
	EXPECT_LT(index(far), index(mob)) << "sorting order 1 before 2";
	EXPECT_GT(index(floating), index(mob)) << "floating texts are drawn last";
}

TEST_F(MarkersTest, TheCompassPivotIsTheCameraUntilTheHeroSpawnsThenTheHero)
{
	EXPECT_EQ(display->GetCompassPivot(), &camera->GetTransform());
	ASSERT_TRUE(SpawnHero());
	Frames(1);
	EXPECT_EQ(display->GetCompassPivot(), &Hero().GetTransform());
}

TEST_F(MarkersTest, MobMarkerFadesInStaysAndFadesOut)
{
	const HUDMarkersDesignContainer design; // 2 s, 0.3 s, linear
	struct Case
	{
		float left;
		float alpha;
	};
	// The first number is the time left, not the time passed. With 1.85 s left of 2 s, 0.15 s of
	// the 0.3 s fade-in have passed, which gives 0.5; with 0.15 s left the fade-out is half done,
	// which gives 0.5 again. From 1.7 s down to 0.3 s the marker is fully opaque, both ends
	// included.
	for (const Case& c : {Case{2.0f, 0.0f}, Case{1.85f, 0.5f}, Case{1.7f, 1.0f}, Case{1.0f, 1.0f}, Case{0.3f, 1.0f},
	                      Case{0.15f, 0.5f}, Case{0.0f, 0.0f}})
	{
		EXPECT_NEAR(MobHUDMarkerWidget::Alpha(design, c.left), c.alpha, 1e-4f) << c.left << " s left";
	}
}

TEST_F(MarkersTest, AMobHitAgainNearItsEndLivesTheLifespanLessTheFade)
{
	const HUDMarkersDesignContainer design;
	auto& mob = Entry<MobHUDMarkerEntry>("Mob", {0, 0, 10});
	// Starting switched off shows that the first hit both enables the marker and gives it the full
	// 2 s, fade-in included.
	mob.SetEnabled(false);
	mob.OnHit(design);
	EXPECT_TRUE(mob.Enabled());
	EXPECT_FLOAT_EQ(mob.lifetime, 2.0f);
	// A hit on a live marker raises the time left to at least 2 - 0.3 = 1.7 s. That is the point
	// where the fade-in is over, so the marker goes on at full opacity instead of fading in a
	// second time. With 1.9 s left the larger value stays.
	mob.lifetime = 0.1f;
	mob.OnHit(design);
	EXPECT_FLOAT_EQ(mob.lifetime, 1.7f);
	mob.lifetime = 1.9f;
	mob.OnHit(design);
	EXPECT_FLOAT_EQ(mob.lifetime, 1.9f) << "a hit never shortens the marker";
	// 100 frames of 0.02 s make 2 s, a little more than the 1.9 s left.
	Frames(100);
	EXPECT_FALSE(mob.Enabled()) << "the marker switches itself off when its time is up";
	EXPECT_EQ(display->WidgetOf(mob), nullptr);
}

TEST_F(MarkersTest, AttentionSignsAreRevealedOneAtATimeNearestFirstAndACalmedMobIsDropped)
{
	ASSERT_TRUE(SpawnHero());
	Hero().GetTransform().SetPosition({0, 0, 0});
	auto& controller = Part<AttentionMarkersController>("Attention");
	std::vector<AttentionHUDMarkerEntry*> entries;
	std::vector<Zarnok::MonsterController*> mobs;
	// Created out of distance order, so that a reveal in creation order would fail. By index the
	// distances are 9, 3, 6 and 12, which makes the expected order entries 1, 2, 0.
	for (const float z : {9.0f, 3.0f, 6.0f, 12.0f})
	{
		platform::core::SceneObject& object = MakeObject("Mob" + std::to_string(static_cast<int>(z)));
		object.GetTransform().SetPosition({0, 0, z});
		mobs.push_back(&object.AddComponent<Zarnok::MonsterController>());
		entries.push_back(&object.AddComponent<AttentionHUDMarkerEntry>());
	}
	Frames(10);
	for (Zarnok::MonsterController* mob : mobs)
	{
		mob->SetAttentionModeRPC(Zarnok::MobAttentionMode::Curious);
	}
	// The farthest mob calms down before a frame has run, so it leaves the queue without having
	// been revealed and three of the four remain.
	mobs[3]->SetAttentionModeRPC(Zarnok::MobAttentionMode::Idle);
	EXPECT_EQ(controller.QueuedMobs().size(), 3u);
	std::vector<AttentionHUDMarkerEntry*> revealed;
	std::vector<int> frames;
	// Steps one frame at a time and notes the frame in which each sign first shows. Two signs
	// revealed together would get the same frame number and fail the gap checks below. The limit
	// of 40 frames, or 0.8 s, ends the loop when a sign never comes; three signs 0.15 s apart need
	// about 0.3 s after the first.
	for (int frame = 0; frame < 40 && revealed.size() < 3; ++frame)
	{
		Frames(1);
		for (AttentionHUDMarkerEntry* entry : entries)
		{
			if (entry->ShowMarker && std::find(revealed.begin(), revealed.end(), entry) == revealed.end())
			{
				revealed.push_back(entry);
				frames.push_back(frame);
			}
		}
	}
	// Has to be an ASSERT: the lines below index frames up to 2, which is valid only when three
	// signs were found.
	ASSERT_EQ(revealed, (std::vector<AttentionHUDMarkerEntry*>{entries[1], entries[2], entries[0]}));
	// 0.15 / 0.02 is 7.5 frames, so 7 is the smallest whole gap that can occur.
	EXPECT_GE(frames[1] - frames[0], 7) << "0.15 s apart at 0.02 s a frame";
	EXPECT_GE(frames[2] - frames[1], 7);
	EXPECT_FALSE(entries[3]->ShowMarker);
	EXPECT_NE(WidgetOf<AttentionMarkerWidget>(*entries[1]), nullptr);

	mobs[1]->SetAttentionModeRPC(Zarnok::MobAttentionMode::Idle);
	Frames(1);
	EXPECT_EQ(display->WidgetOf(*entries[1]), nullptr) << "a calmed mob's sign goes";
}

TEST_F(MarkersTest, TheLocalHeroShowsItsNicknameAsPlainTextAndItsArmorBarOnlyWhileArmorIsLeft)
{
	ASSERT_TRUE(SpawnHero());
	// The name is itself rich text markup. If the label parsed it, the tags would be missing from
	// the spans and the joined text would be shorter than the nickname.
	Hero().NickName = "<size=999><color=red>Bob";
	Hero().Vitality()->SetCurrentArmor(500);
	auto& entry = Hero().Object().AddComponent<LocalHeroHUDMarkerEntry>();
	// The camera looks along +Z, so 8 behind and 2 above the hero brings him into view wherever he
	// spawned.
	camera->GetTransform().SetPosition(Hero().GetTransform().Position() + Vector3{0, 2, -8});
	Frames(1);
	auto* widget = WidgetOf<LocalHeroHUDMarkerWidget>(entry);
	ASSERT_NE(widget, nullptr);
	const platform::ui::Text& name = *widget->nameLabel;
	// The label may split its text into several spans, so their values are joined before the
	// comparison.
	const std::vector<platform::ui::TextSpan> spans = name.Spans();
	std::string shown;
	for (const platform::ui::TextSpan& span : spans)
	{
		shown += span.Value;
	}
	EXPECT_EQ(shown, Hero().NickName);

	// No frame runs between the armor change and the check: the bar has to switch in answer to the
	// change itself. It goes off at 0 and comes back at 200, so hiding it must not cut it off from
	// later changes.
	Hero().Vitality()->SetCurrentArmor(0);
	EXPECT_FALSE(widget->armorBar->Object().ActiveSelf());
	Hero().Vitality()->SetCurrentArmor(200);
	EXPECT_TRUE(widget->armorBar->Object().ActiveSelf());
}

TEST_F(MarkersTest, HeroNamesDisappearWhenTheMatchEnds)
{
	auto& scene = Part<Zarnok::GameplaySceneController>("Scene");
	// Registered before the hero and his entry exist, so that a lookup in the container while they
	// are made already finds this scene, whose OnMatchEnd is raised below.
	DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<Zarnok::GameplaySceneController>(
		platform::core::Handle<Zarnok::GameplaySceneController>(&scene));
	ASSERT_TRUE(SpawnHero());
	auto& entry = Hero().Object().AddComponent<LocalHeroHUDMarkerEntry>();
	camera->GetTransform().SetPosition(Hero().GetTransform().Position() + Vector3{0, 2, -8});
	Frames(1);
	ASSERT_NE(display->WidgetOf(entry), nullptr);
	// The entry is still enabled and has a widget at this point, as the check above makes sure;
	// otherwise the two checks after the frame would hold without the event having done anything.
	scene.OnMatchEnd.Raise(true);
	Frames(1);
	EXPECT_FALSE(entry.Enabled());
	EXPECT_EQ(display->WidgetOf(entry), nullptr);
}

/// (who enters or leaves, in order) and the look and the local player's contest after the last step.
struct ContestCase
{
	const char* name;
	std::vector<std::pair<bool, bool>> steps; // (local player?, enters?)
	ExtractionMarkerWidget::ContestLook look;
	bool localContesting;
};

TEST_F(MarkersTest, ContestColoursFollowTheZonesContestantsOnEveryEnterAndExit)
{
	using Look = ExtractionMarkerWidget::ContestLook;
	auto& extraction = Part<Zarnok::ExtractionManager>("Extraction");
	DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<Zarnok::ExtractionManager>(
		platform::core::Handle<Zarnok::ExtractionManager>(&extraction));
	ASSERT_TRUE(SpawnHero());
	Zarnok::Unit& local = Hero();
	Zarnok::Unit& enemy = MakeObject("Enemy").AddComponent<Zarnok::Unit>();
	// The pairs of cases separate who is inside from who came last. When the enemy is inside
	// first, the local player's arrival leaves the look with the enemy and does not count as
	// contesting; when that enemy then leaves, the look passes to the local player. With nobody
	// left it falls back to Active.
	const std::vector<ContestCase> cases{
		{"enemy alone", {{false, true}}, Look::ContestedByEnemy, false},
		{"local alone", {{true, true}}, Look::ContestedByPlayer, true},
		{"enemy then local", {{false, true}, {true, true}}, Look::ContestedByEnemy, false},
		{"enemy and local, the enemy leaves",
	     {{false, true}, {true, true}, {false, false}},
	     Look::ContestedByPlayer,
	     true},
		{"local and enemy, the local leaves",
	     {{true, true}, {false, true}, {true, false}},
	     Look::ContestedByEnemy,
	     false},
		{"everyone leaves", {{true, true}, {false, true}, {true, false}, {false, false}}, Look::Active, false},
	};
	for (const ContestCase& c : cases)
	{
		// A zone per case keeps contestants left over from one case, such as the enemy in the
		// first, out of the next. The units themselves are reused and not moved, because the test
		// writes the contestants directly.
		auto& zone = Entry<Zarnok::ExtractionZone>(std::string("Zone ") + c.name,
		                                           local.GetTransform().Position() + Vector3{0, 0, 1});
		auto& entry = zone.Object().AddComponent<ExtractionMarkerEntry>();
		camera->GetTransform().SetPosition(local.GetTransform().Position() + Vector3{0, 2, -8});
		Frames(1);
		auto* widget = WidgetOf<ExtractionMarkerWidget>(entry);
		ASSERT_NE(widget, nullptr) << c.name;
		for (const auto& [isLocal, enters] : c.steps)
		{
			Zarnok::Unit& unit = isLocal ? local : enemy;
			if (enters)
			{
				// The list is changed before the event is raised, so that a handler reading the
				// zone's contestants sees the state after the step. In the reverse order the look
				// would lag one step behind. The exit branch keeps the same order.
				zone.ContestDatas().push_back({&unit, false, 0.0f});
				extraction.onUnitEntersBounds.Raise(zone, unit);
			}
			else
			{
				// Matches by the unit's address, so the other contestant's record stays in the
				// list.
				std::erase_if(zone.ContestDatas(), [&unit](const Zarnok::ContestData& d) { return d.unit == &unit; });
				extraction.onUnitExitsBounds.Raise(zone, unit);
			}
		}
		// Checked without running a frame, so the widget must have updated while the events were
		// raised.
		EXPECT_EQ(widget->Look(), c.look) << c.name;
		EXPECT_EQ(widget->LocalPlayerIsContesting(), c.localContesting) << c.name;
		// Destroyed at once rather than later, and followed by a frame, so that the display has
		// dealt with the loss of the entry before the next case adds its own.
		platform::core::EngineObject::DestroyNow(zone.Object());
		Frames(1);
	}
}

/// The hero's peer hears noises through a noise manager whose noises have 3 s markers of a colour each, fed to the
/// display by the markers' noise feed; the camera looks along +Z from behind the hero.
class NoiseMarkersTest : public MarkersTest
{
protected:
	void SetUp() override
	{
		MarkersTest::SetUp();
		ASSERT_TRUE(SpawnHero());
		// A copy of the spawn position. The tests place their noises relative to it, and the
		// expected distances are measured from it, so it holds only while the hero stays where he
		// spawned.
		hero = Hero().GetTransform().Position();
		camera->GetTransform().SetPosition(hero + Vector3{0, 2, -8});
		using Zarnok::NoiseType;
		// Gives the types different colours by moving red up and green down in steps of 0.2, from
		// (0, 1) for Default to (0.8, 0.2) for Steps. A marker that took another type's colour
		// would then fail the comparison.
		float hue = 0.0f;
		for (const NoiseType type :
		     {NoiseType::Default, NoiseType::Shot, NoiseType::Glass, NoiseType::MonsterScream, NoiseType::Steps})
		{
			Zarnok::NoiseSettings entry;
			entry.type = type;
			entry.color = {hue, 1.0f - hue, 0.5f, 1.0f};
			hue += 0.2f;
			entry.range = 30.0f;
			// Wider than the noise's own range of 30. The widget's scale is worked out over this
			// 40, as the scale test below shows.
			entry.markerRange = 40.0f;
			entry.markerLifespan = 3.0f;
			settings.settingsList.push_back(entry);
		}
		settings.Initialize();
		noise = &Part<Zarnok::NoiseManager>("Noise");
		Zarnok::NoiseManager::Dependencies services;
		services.Settings = &settings;
		services.LocalUnits = &Players();
		noise->Initialize(std::move(services));
		DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<Zarnok::NoiseManager>(
			platform::core::Handle<Zarnok::NoiseManager>(noise));
		// The feed is given the manager directly and after the manager's own Initialize, so the
		// noises of the tests reach a feed that is already connected.
		feed = &Part<NoiseMarkersFeed>("NoiseMarkers");
		feed->SetNoiseManager(noise);
		Frames(1);
	}

	void Hear(Zarnok::NoiseType type, Vector3 at)
	{
		Zarnok::NoiseSourceData heard;
		heard.type = type;
		heard.position = at;
		heard.range = 30.0f;
		noise->NewNoise(heard, true, false, false, 1.0f);
	}

	/// The widget of the only live noise marker; nullptr when there is none or more.
	NoiseHUDMarkerWidget* OnlyWidget() const
	{
		const std::vector<NoiseHUDMarkerEntry*> entries = feed->ActiveEntries();
		// Also gives nullptr when the single entry has no widget of the noise kind, so a test that
		// gets a pointer knows both that one marker lives and that it is on display.
		return entries.size() == 1 ? WidgetOf<NoiseHUDMarkerWidget>(*entries.front()) : nullptr;
	}

	Zarnok::NoiseSettingsContainer settings;
	Zarnok::NoiseManager* noise = nullptr;
	NoiseMarkersFeed* feed = nullptr;
	Vector3 hero;
};

TEST_F(NoiseMarkersTest, ANoiseMarkerRestartedByANoiseOfItsTypeAnimatesAgainAndLivesAFullSpanFromTheRestart)
{
	Hear(Zarnok::NoiseType::Shot, hero + Vector3{0, 0, 6});
	Frames(1);
	NoiseHUDMarkerWidget* widget = OnlyWidget();
	ASSERT_NE(widget, nullptr) << "a shot in front shows one marker";
	EXPECT_EQ(widget->LastMode(), OlvernLib::UI::MarkerModesWorld);
	// Both lambdas read the widget anew at each call, so the same expressions serve at the start,
	// half-way and after the restart.
	const auto iconScale = [&] { return widget->iconImage->GetTransform().LocalScale().x; };
	const auto wavesWidth = [&] { return platform::ui::RectOf(widget->wavesImage->Object())->SizeDelta().x; };
	const float wavesAtStart = wavesWidth();
	EXPECT_NEAR(iconScale(), widget->scaleAnimation.Evaluate(0.02f), 0.05f) << "the icon grows in";

	// Half-way the waves are 1.25 times their size; the icon has grown.
	Frames(74);
	// 1 + 74 frames of 0.02 s make 1.5 s, half of the 3 s lifespan. The waves grow by half their
	// size over the whole span, so here the factor is 1 + 0.5 * 1.5 / 3 = 1.25. The icon's scale
	// must already have settled, as at 1.5 s it equals the curve's value at 1 s.
	const float lifetime = feed->ActiveEntries().front()->Lifetime();
	EXPECT_NEAR(lifetime, 1.5f, 0.05f);
	EXPECT_NEAR(wavesWidth(), wavesAtStart * (1.0f + 0.5f * lifetime / 3.0f), 0.5f);
	EXPECT_NEAR(iconScale(), widget->scaleAnimation.Evaluate(1.0f), 1e-3f);

	// 2 s in, a second shot from nearly the same direction restarts the same marker.
	Frames(25);
	// A sideways shift of 0.2 at a distance of 6 turns the direction by about 2 degrees, little
	// enough to count as the same source.
	Hear(Zarnok::NoiseType::Shot, hero + Vector3{0.2f, 0, 6});
	Frames(1);
	ASSERT_EQ(OnlyWidget(), widget) << "merged into the same marker";
	// Held by reference because the feed no longer lists the entry once it has expired, while the
	// last check still needs it to ask the display for its widget.
	NoiseHUDMarkerEntry& entry = *feed->ActiveEntries().front();
	EXPECT_LT(entry.Lifetime(), 0.1f);
	EXPECT_NEAR(iconScale(), widget->scaleAnimation.Evaluate(0.02f), 0.05f) << "the icon grows in again";
	EXPECT_NEAR(wavesWidth(), wavesAtStart, 0.5f) << "the waves start small again";

	// It expires 3 s after the restart, not 3 s after the first shot.
	Frames(70); // 3.4 s after the first shot
	EXPECT_NE(OnlyWidget(), nullptr) << "still alive 1.4 s after the restart";
	Frames(85); // 3.1 s after the restart
	EXPECT_TRUE(feed->ActiveEntries().empty()) << "expired";
	EXPECT_EQ(display->WidgetOf(entry), nullptr) << "its widget went back to the pool";
}

TEST_F(NoiseMarkersTest, AFootstepShowsOnlyOnTheEdgeWithItsArrowAndNotOverTheFeet)
{
	// Behind the camera: off screen, on the edge toward it, the arrow shown and turned.
	Hear(Zarnok::NoiseType::Steps, hero + Vector3{0, 0, -15});
	Frames(2);
	NoiseHUDMarkerWidget* widget = OnlyWidget();
	ASSERT_NE(widget, nullptr);
	EXPECT_EQ(widget->LastMode(), OlvernLib::UI::MarkerModesCompass);
	EXPECT_TRUE(widget->arrowPivot->Object().ActiveSelf());
	EXPECT_NEAR(widget->arrowPivot->LocalEulerAngles().z, 180.0f, 1.0f) << "turned toward the step behind";
	EXPECT_GT(widget->canvasGroup->Alpha(), 0.9f);

	// The hero turns round (the camera with him): the same footstep is now on screen and shows nothing.
	camera->GetTransform().SetPosition(hero + Vector3{0, 2, 8});
	camera->GetTransform().SetRotation(platform::math::Quaternion::Euler(0.0f, 180.0f, 0.0f));
	Frames(1);
	ASSERT_EQ(OnlyWidget(), widget);
	EXPECT_EQ(widget->LastMode(), OlvernLib::UI::MarkerModesWorld);
	EXPECT_FALSE(widget->arrowPivot->Object().ActiveSelf());
	EXPECT_EQ(widget->canvasGroup->Alpha(), 0.0f) << "no footstep over the feet";

	// A shot there shows in the view.
	Hear(Zarnok::NoiseType::Shot, hero + Vector3{0, 0, -15});
	Frames(1);
	ASSERT_EQ(feed->ActiveEntries().size(), 2u) << "a marker per type";
	for (NoiseHUDMarkerEntry* entry : feed->ActiveEntries())
	{
		const auto* shown = WidgetOf<NoiseHUDMarkerWidget>(*entry);
		ASSERT_NE(shown, nullptr);
		// Compares two truths, so it checks both ways at once: the shot must be visible and the
		// footstep must not be, although both lie at the same point.
		EXPECT_EQ(shown->canvasGroup->Alpha() > 0.5f, entry->noiseType == Zarnok::NoiseType::Shot);
	}
}

TEST_F(NoiseMarkersTest, NearerNoisesShowLargerAndEachTakesItsTypesColour)
{
	Hear(Zarnok::NoiseType::Shot, hero + Vector3{-2, 0, 4});
	// About 30.6 from the hero, beyond the noise's range of 30 but within the marker range of 40,
	// and still expected to have a marker.
	Hear(Zarnok::NoiseType::Glass, hero + Vector3{6, 0, 30});
	Frames(1);
	ASSERT_EQ(feed->ActiveEntries().size(), 2u);
	for (NoiseHUDMarkerEntry* entry : feed->ActiveEntries())
	{
		const auto* widget = WidgetOf<NoiseHUDMarkerWidget>(*entry);
		ASSERT_NE(widget, nullptr);
		const float distance = (entry->GetTransform().Position() - hero).Magnitude();
		// The distance counts from the hero, not from the camera. The shot lies sqrt(4 + 16) =
		// 4.47 away and gets 1.5 - 4.47 / 40 = 1.39; the glass at 30.6 gets about 0.74.
		EXPECT_NEAR(widget->GetTransform().LocalScale().x, 1.5f - distance / 40.0f, 1e-3f)
			<< "1.5 at the listener down to 0.5 at the marker range";
		EXPECT_EQ(widget->iconImage->GetColor(), settings.Find(entry->noiseType)->color);
	}
}

} // namespace
} // namespace MarkersTest
