#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/MonsterController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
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
#include "ui/match/markers/ObjectiveMarkerEntry.h"
#include "ui/match/markers/ObjectiveMarkerWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
	mob.lifetime = 1.0f;
	auto& map = Entry<MapMarkerEntry>("Map", {0, 1, 10});
	Frames(1);
	EXPECT_NE(WidgetOf<FloatingTextHUDMarkerWidget>(floating), nullptr);
	EXPECT_NE(WidgetOf<ObjectiveMarkerWidget>(objective), nullptr);
	EXPECT_NE(WidgetOf<MobHUDMarkerWidget>(mob), nullptr);
	EXPECT_EQ(display->WidgetOf(map), nullptr);

	OlvernLib::UI::MarkerWidget* returned = display->WidgetOf(mob);
	mob.SetEnabled(false);
	mob.SetEnabled(true);
	Frames(1);
	EXPECT_EQ(display->WidgetOf(mob), returned) << "the pool hands the returned widget out again";
}

TEST_F(MarkersTest, WidgetsAreOrderedBySortingOrderThenDistanceWithFloatingTextsOnTop)
{
	auto& far = Entry<ObjectiveMarkerEntry>("Far", {0, 0, 20});
	auto& near = Entry<ObjectiveMarkerEntry>("Near", {0, 0, 5});
	auto& floating = Entry<FloatingTextHUDMarkerEntry>("Floating", {0, 0, 30});
	auto& mob = Entry<MobHUDMarkerEntry>("Mob", {0, 0, 3});
	mob.lifetime = 1.0f;
	Frames(1);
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
	mob.SetEnabled(false);
	mob.OnHit(design);
	EXPECT_TRUE(mob.Enabled());
	EXPECT_FLOAT_EQ(mob.lifetime, 2.0f);
	mob.lifetime = 0.1f;
	mob.OnHit(design);
	EXPECT_FLOAT_EQ(mob.lifetime, 1.7f);
	mob.lifetime = 1.9f;
	mob.OnHit(design);
	EXPECT_FLOAT_EQ(mob.lifetime, 1.9f) << "a hit never shortens the marker";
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
	mobs[3]->SetAttentionModeRPC(Zarnok::MobAttentionMode::Idle);
	EXPECT_EQ(controller.QueuedMobs().size(), 3u);
	std::vector<AttentionHUDMarkerEntry*> revealed;
	std::vector<int> frames;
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
	ASSERT_EQ(revealed, (std::vector<AttentionHUDMarkerEntry*>{entries[1], entries[2], entries[0]}));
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
	Hero().NickName = "<size=999><color=red>Bob";
	Hero().Vitality()->SetCurrentArmor(500);
	auto& entry = Hero().Object().AddComponent<LocalHeroHUDMarkerEntry>();
	camera->GetTransform().SetPosition(Hero().GetTransform().Position() + Vector3{0, 2, -8});
	Frames(1);
	auto* widget = WidgetOf<LocalHeroHUDMarkerWidget>(entry);
	ASSERT_NE(widget, nullptr);
	const platform::ui::Text& name = *widget->nameLabel;
	const std::vector<platform::ui::TextSpan> spans = name.Spans();
	std::string shown;
	for (const platform::ui::TextSpan& span : spans)
	{
		shown += span.Value;
	}
	EXPECT_EQ(shown, Hero().NickName);

	Hero().Vitality()->SetCurrentArmor(0);
	EXPECT_FALSE(widget->armorBar->Object().ActiveSelf());
	Hero().Vitality()->SetCurrentArmor(200);
	EXPECT_TRUE(widget->armorBar->Object().ActiveSelf());
}

TEST_F(MarkersTest, HeroNamesDisappearWhenTheMatchEnds)
{
	auto& scene = Part<Zarnok::GameplaySceneController>("Scene");
	DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<Zarnok::GameplaySceneController>(
		platform::core::Handle<Zarnok::GameplaySceneController>(&scene));
	ASSERT_TRUE(SpawnHero());
	auto& entry = Hero().Object().AddComponent<LocalHeroHUDMarkerEntry>();
	camera->GetTransform().SetPosition(Hero().GetTransform().Position() + Vector3{0, 2, -8});
	Frames(1);
	ASSERT_NE(display->WidgetOf(entry), nullptr);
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
				zone.ContestDatas().push_back({&unit, false, 0.0f});
				extraction.onUnitEntersBounds.Raise(zone, unit);
			}
			else
			{
				std::erase_if(zone.ContestDatas(), [&unit](const Zarnok::ContestData& d) { return d.unit == &unit; });
				extraction.onUnitExitsBounds.Raise(zone, unit);
			}
		}
		EXPECT_EQ(widget->Look(), c.look) << c.name;
		EXPECT_EQ(widget->LocalPlayerIsContesting(), c.localContesting) << c.name;
		platform::core::EngineObject::DestroyNow(zone.Object());
		Frames(1);
	}
}

} // namespace
} // namespace MarkersTest
