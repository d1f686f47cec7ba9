// The client on its shipped data and embedded room, drawn by the OpenGL renderer: a player past the tutorial clicks
// through the main menu into a raid with bots, and the world markers are drawn over the view where their units,
// noises and zones are: the hero's name and bars, a bot's name, a hit mob's bar and its damage floating over it, the
// screen's edge toward a hit on the hero, a hidden bot's shot on the screen's edge with its arrow, the extraction
// zone's pin; the objectives show the extermination's time and the zones, the aid-kit button the kits owned; the M
// key opens the raid's map with the hero on it.
#include "match/ai/fog/FogOfWarManager.h"
#include "match/ai/fog/RaidSenses.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/ExterminationManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/MapManager.h"
#include "match/world/UnitSpawnPoint.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Key.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "tests/shell/raid/gl/RaidGlTest.h"
#include "ui/framework/IGui.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/match/markers/ExtractionMarkerEntry.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"
#include "ui/match/markers/FloatingTextsManager.h"
#include "ui/match/markers/HUDMarkersDisplay.h"
#include "ui/match/markers/HeroHUDMarkerEntry.h"
#include "ui/match/markers/MobHUDMarkerEntry.h"
#include "ui/match/markers/NoiseHUDMarkerEntry.h"
#include "ui/match/markers/NoiseHUDMarkerWidget.h"
#include "ui/match/markers/NoiseMarkersFeed.h"
#include "ui/match/overlays/MapMarkerEntry.h"
#include "ui/match/overlays/MapMarkersDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{

using platform::math::Color32;
using platform::math::Rect;
using platform::math::Vector3;

bool IsHealthGreen(Color32 c)
{
	return c.g > 160 && c.g > c.r + 50 && c.g > c.b + 40;
}
bool IsNameSalmon(Color32 c)
{
	return c.r > 200 && c.g > 130 && c.g < 210 && c.b > 110 && c.b < 190 && c.r > c.g + 30;
}
bool IsMobRed(Color32 c)
{
	return c.r > 180 && c.g < 120 && c.b < 110;
}
bool IsShotOrange(Color32 c)
{
	return c.r > 200 && c.g > 50 && c.g < 140 && c.b < 90;
}
bool IsPinGreen(Color32 c)
{
	return c.g > 180 && c.g > c.r + 50 && c.g > c.b + 40;
}
bool IsMarkerBlue(Color32 c)
{
	return c.b > 200 && c.b > c.r + 100 && c.g > 100;
}

class RaidMarkersScreenshotTest : public Fixture::RaidGlTest
{
protected:
	/// Through the menus into a raid with bots, every other unit standing still.
	void SetUpStillRaid()
	{
		ASSERT_NO_FATAL_FAILURE(EnterRaidThroughTheMenus());
		hero = LocalHero();
		ASSERT_NE(hero, nullptr);
		camera = FollowingCamera(*hero);
		ASSERT_NE(camera, nullptr);
		ASSERT_NO_FATAL_FAILURE(StopEveryUnitBut(*hero));
		const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::UI::IGui>();
		ASSERT_NE(gui, nullptr);
		const platform::core::Component* overlay = gui->Find("HUDMarkersOverlay");
		ASSERT_TRUE(overlay != nullptr && overlay->Object().ActiveInHierarchy()) << "the markers overlay shows";
		display = overlay->GetComponent<Zarnok::UI::HUDMarkersDisplay>();
		ASSERT_NE(display, nullptr);
		app->StepFor(0.2);
	}

	/// The screen rectangle of entry's widget; an empty one, with a failure, while it has none.
	Rect WidgetRect(const OlvernLib::UI::MarkerEntry& entry) const
	{
		const OlvernLib::UI::MarkerWidget* widget = display->WidgetOf(entry);
		if (widget == nullptr || !widget->Object().ActiveInHierarchy())
		{
			ADD_FAILURE() << "the entry has a widget";
			return {};
		}
		return platform::ui::RectTransformUtility::PixelRect(widget->Transform());
	}

	/// The screen point of a world point, rows from the bottom as the shot's.
	platform::math::Vector2 OnScreen(Vector3 world) const
	{
		const Vector3 at = camera->WorldToScreenPoint(world);
		return {at.x, at.y};
	}

	/// A spawn point of the map between near and far metres from the hero; none when there is no such point.
	std::optional<Vector3> SpawnBetween(float near, float far) const
	{
		const auto* map = platform::core::EngineObject::FindObjectOfType<Zarnok::MapManager>();
		for (int32_t index = 0; map != nullptr && index < map->SpawnsCount(); ++index)
		{
			const Vector3 place = map->GetSpawn(index).GetTransform().Position();
			const float distance = (place - hero->GetTransform().Position()).Magnitude();
			if (distance > near && distance < far)
			{
				return place;
			}
		}
		return std::nullopt;
	}

	Zarnok::Unit* hero = nullptr;
	const platform::render::Camera* camera = nullptr;
	const Zarnok::UI::HUDMarkersDisplay* display = nullptr;
};

TEST_F(RaidMarkersScreenshotTest, HeroesBotsHitMobsHiddenShotsAndTheExtractionAreMarkedOverTheView)
{
	ASSERT_NO_FATAL_FAILURE(SetUpStillRaid());
	Zarnok::Unit* bot = FirstOther(*hero, Zarnok::Unit::UnitAssignmentType::BotPlayer);
	Zarnok::Unit* mob = FirstOther(*hero, Zarnok::Unit::UnitAssignmentType::Mob);
	ASSERT_NE(bot, nullptr);
	ASSERT_NE(mob, nullptr);

	// A bot 3 m to the hero's right and a mob 3 m to his left; the mob loses half its health.
	PlaceBeside(*hero, *bot, {3.0f, 0.0f, 0.0f});
	PlaceBeside(*hero, *mob, {-3.0f, 0.0f, 0.0f});
	const int32_t hit = mob->Vitality()->CurrentHealth() / 2;
	ASSERT_NO_FATAL_FAILURE(Hit(*hero, *mob, hit));
	app->StepFor(0.5);
	Keep("zarnok-raid-markers.png");
	ASSERT_NE(shot, nullptr);
	ASSERT_FALSE(mob->Vitality()->IsDead());

	// The hero's name plate with its green health bar sits over him.
	const auto* heroEntry = hero->GetComponent<Zarnok::UI::LocalHeroHUDMarkerEntry>();
	ASSERT_NE(heroEntry, nullptr);
	const Rect heroMarker = WidgetRect(*heroEntry);
	EXPECT_GT(ShareIn(heroMarker, IsHealthGreen), 0.03) << "the hero's health bar";
	const platform::math::Vector2 heroHead = OnScreen(hero->GetTransform().Position() + Vector3(0.0f, 2.0f, 0.0f));
	EXPECT_NEAR(heroMarker.Center().x, heroHead.x, 40.0f) << "over the hero";

	// The bot's name in salmon over the bot, none of the hero's green.
	const auto* botEntry = bot->GetComponent<Zarnok::UI::OtherHeroHUDMarkerEntry>();
	ASSERT_NE(botEntry, nullptr);
	const Rect botMarker = WidgetRect(*botEntry);
	EXPECT_GT(ShareIn(botMarker, IsNameSalmon), 0.01) << "the bot's name";
	EXPECT_LT(ShareIn(botMarker, IsHealthGreen), 0.005) << "no bars over another hero";
	EXPECT_NEAR(botMarker.Center().x, OnScreen(bot->GetTransform().Position()).x, 40.0f) << "over the bot";

	// The hit mob's red bar over the mob.
	const auto* mobEntry = mob->GetComponent<Zarnok::UI::MobHUDMarkerEntry>();
	ASSERT_NE(mobEntry, nullptr) << "a hit mob gets its bar";
	const Rect mobMarker = WidgetRect(*mobEntry);
	EXPECT_GT(ShareIn(mobMarker, IsMobRed), 0.3) << "the mob's red bar";
	EXPECT_NEAR(mobMarker.Center().x, OnScreen(mob->GetTransform().Position()).x, 40.0f) << "over the mob";

	// The hit floats its damage over the mob in the damage's salmon.
	const auto* texts = platform::core::EngineObject::FindObjectOfType<Zarnok::UI::FloatingTextsManager>();
	ASSERT_NE(texts, nullptr);
	const std::vector<Zarnok::UI::FloatingTextHUDMarkerEntry*> live = texts->LiveEntries();
	const auto damage = std::find_if(live.begin(), live.end(),
	                                 [&](const Zarnok::UI::FloatingTextHUDMarkerEntry* entry)
	                                 { return entry->GetTransform().Parent() == &mob->GetTransform(); });
	ASSERT_NE(damage, live.end()) << "a floating text over the hit mob";
	EXPECT_EQ((*damage)->text, std::to_string(hit));
	const Rect floating = WidgetRect(**damage);
	EXPECT_GT(ShareIn(floating, [](Color32 c) { return c.r > 210 && c.g > 100 && c.g < 180 && c.b > 70 && c.b < 150; }),
	          0.003)
		<< "the damage number";

	// A hit from the bot on the hero's right flashes the right edge red, and only that edge.
	ASSERT_NO_FATAL_FAILURE(Hit(*bot, *hero, 1));
	app->StepFor(0.1);
	Keep("zarnok-raid-hit-side.png");
	const auto isHitRed = [](Color32 c) { return c.r > 150 && c.r > c.g + 50 && c.r > c.b + 60; };
	EXPECT_GT(ShareIn({Width - 12.0f, Height / 2.0f - 60.0f, 10.0f, 120.0f}, isHitRed), 0.8) << "the right edge";
	EXPECT_LT(ShareIn({2.0f, Height / 2.0f - 60.0f, 10.0f, 120.0f}, isHitRed), 0.1) << "not the left edge";

	// The extraction zone's green pin, over the zone or on the screen's edge toward it.
	const auto* extraction = platform::core::EngineObject::FindObjectOfType<Zarnok::ExtractionManager>();
	ASSERT_TRUE(extraction != nullptr && !extraction->Zones().empty());
	const auto* zoneEntry = extraction->Zones().front()->GetComponent<Zarnok::UI::ExtractionMarkerEntry>();
	ASSERT_NE(zoneEntry, nullptr);
	EXPECT_GT(ShareIn(WidgetRect(*zoneEntry), IsPinGreen), 0.05) << "the extraction zone's pin";

	// The bot put out of the hero's sight fires: its shot is marked on the screen's edge, with an arrow toward it, in
	// the shot's orange.
	const std::optional<Vector3> far = SpawnBetween(18.0f, 40.0f);
	ASSERT_TRUE(far.has_value()) << "a spawn point out of the hero's sight";
	bot->MovementController()->Warp(*far);
	bot->GetTransform().SetPosition(*far);
	app->StepFor(0.5);
	const auto* join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
	ASSERT_TRUE(join->Senses()->Fog().IsHidden(*bot)) << "the fog hides the bot";
	auto* weapons = bot->GetComponent<Zarnok::UnitWeaponController>();
	ASSERT_TRUE(weapons != nullptr && weapons->CurrentWeapon() != nullptr);
	const auto* feed = platform::core::EngineObject::FindObjectOfType<Zarnok::UI::NoiseMarkersFeed>();
	ASSERT_NE(feed, nullptr);
	// An empty magazine reloads first.
	ASSERT_TRUE(app->StepUntil(
		[&]
		{
			if (!weapons->CurrentWeapon()->Reloading())
			{
				weapons->TrySingleShot();
			}
			return !feed->ActiveEntries().empty();
		},
		600))
		<< "the hidden bot's shot is heard";
	app->StepFor(0.2);
	Keep("zarnok-raid-noise-marker.png");
	const Zarnok::UI::NoiseHUDMarkerEntry* noise = feed->ActiveEntries().front();
	EXPECT_NEAR((noise->GetTransform().Position() - *far).Magnitude(), 0.0f, 1.0f) << "where the bot fired";
	const auto* noiseWidget = dynamic_cast<const Zarnok::UI::NoiseHUDMarkerWidget*>(display->WidgetOf(*noise));
	ASSERT_NE(noiseWidget, nullptr);
	EXPECT_EQ(noiseWidget->LastMode(), OlvernLib::UI::MarkerModesCompass) << "off screen";
	EXPECT_TRUE(noiseWidget->arrowPivot->Object().ActiveInHierarchy()) << "with its arrow";
	const Rect noiseMarker = WidgetRect(*noise);
	const float edge = std::min({noiseMarker.Center().x, noiseMarker.Center().y, Width - noiseMarker.Center().x,
	                             Height - noiseMarker.Center().y});
	EXPECT_LT(edge, 110.0f) << "on the screen's edge, inside its padding";
	EXPECT_GT(ShareIn(noiseMarker, IsShotOrange), 0.01) << "in the shot's orange";
	const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::UI::ZarnokGui>();
	ASSERT_TRUE(gui != nullptr && gui->Sprites() != nullptr);
	EXPECT_EQ(noiseWidget->iconImage->GetSprite(), gui->Sprites()->GetSprite("hud_noise_shot")) << "a shot's icon";
	// The marker lies on the side of the bot.
	const Vector3 toward = *far - hero->GetTransform().Position();
	const platform::math::Vector2 fromCentre =
		noiseMarker.Center() - platform::math::Vector2(Width / 2.0f, Height / 2.0f);
	EXPECT_GT(fromCentre.x * toward.x + fromCentre.y * toward.z, 0.0f) << "toward the bot";
}

TEST_F(RaidMarkersScreenshotTest, TheObjectivesShowTheExterminationTimeAndTheZonesAndTheAidKitButtonItsKits)
{
	ASSERT_NO_FATAL_FAILURE(SetUpStillRaid());
	Keep("zarnok-raid-objectives.png");
	ASSERT_NE(shot, nullptr);
	const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::UI::IGui>();
	const platform::core::Component* objectives = gui->Find("ObjectivesOverlay");
	ASSERT_TRUE(objectives != nullptr && objectives->Object().ActiveInHierarchy()) << "shown with the hero";
	const auto pixelRect = [&](const platform::core::Component& screen, const char* path)
	{
		const platform::core::Transform* found = screen.GetTransform().Find(path);
		EXPECT_TRUE(found != nullptr && found->Object().ActiveInHierarchy()) << path;
		return found != nullptr ? platform::ui::RectTransformUtility::PixelRect(
									  *found->Object().GetComponent<platform::ui::RectTransform>())
		                        : Rect{};
	};
	const auto isBright = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };

	// The extermination's time left as mm:ss in white on its plate, top left.
	const auto* extermination = platform::core::EngineObject::FindObjectOfType<Zarnok::ExterminationManager>();
	ASSERT_NE(extermination, nullptr);
	const platform::core::Transform* value = objectives->GetTransform().Find("ExterminationTimer/Value");
	ASSERT_NE(value, nullptr);
	const std::string shown = value->Object().GetComponent<platform::ui::Text>()->GetText();
	const int seconds = static_cast<int>(std::lround(extermination->CountdownTimer()));
	EXPECT_NEAR(std::stoi(shown.substr(0, 2)) * 60 + std::stoi(shown.substr(3, 2)), seconds, 1) << shown;
	const Rect timer = pixelRect(*objectives, "ExterminationTimer");
	EXPECT_LT(timer.x, Width * 0.2f) << "on the left";
	EXPECT_GT(timer.y, Height * 0.8f) << "at the top";
	EXPECT_GT(ShareIn(timer, isBright), 0.05) << "the time's digits";

	// A line per extraction zone of the raid, named.
	const auto* extraction = platform::core::EngineObject::FindObjectOfType<Zarnok::ExtractionManager>();
	ASSERT_NE(extraction, nullptr);
	for (std::size_t index = 0; index < std::min<std::size_t>(extraction->Zones().size(), 4); ++index)
	{
		const std::string item = "ExtractionZones/Zone" + std::to_string(index);
		const std::string name =
			objectives->GetTransform().Find(item + "/Name")->Object().GetComponent<platform::ui::Text>()->GetText();
		EXPECT_EQ(name.rfind("EXFIL0" + std::to_string(index + 1) + " ", 0), 0u) << name;
		EXPECT_GT(ShareIn(pixelRect(*objectives, item.c_str()), isBright), 0.03) << item;
	}

	// The aid-kit button shows the kits the player owns, its cross drawn.
	const platform::core::Component* controls = gui->Find("ControlsOverlay");
	ASSERT_NE(controls, nullptr);
	const auto* kit = hero->GetComponent<Zarnok::AidKitSupply>();
	ASSERT_NE(kit, nullptr);
	const platform::core::Transform* count = controls->GetTransform().Find("SupplyButton/Count");
	ASSERT_NE(count, nullptr);
	if (kit->ChargesCount() > 0)
	{
		EXPECT_EQ(count->Object().GetComponent<platform::ui::Text>()->GetText(), std::to_string(kit->ChargesCount()));
		EXPECT_GT(ShareIn(pixelRect(*controls, "SupplyButton"), isBright), 0.05) << "the kit's cross";
	}
	else
	{
		EXPECT_LT(ShareIn(pixelRect(*controls, "SupplyButton"), isBright), 0.01) << "no kit: no button";
	}

	// Above it the slot counts the kits against the most one may hold; a tap asks before buying one more, or says
	// that no more fit.
	const platform::core::Transform* slot = controls->GetTransform().Find("SupplySlot/Count");
	ASSERT_NE(slot, nullptr);
	EXPECT_EQ(slot->Object().GetComponent<platform::ui::Text>()->GetText(), std::to_string(kit->ChargesCount()) + "/3");
	EXPECT_GT(ShareIn(pixelRect(*controls, "SupplySlot"), isBright), 0.03) << "the count drawn";
	ASSERT_EQ(gui->TopDialog(), nullptr);
	ASSERT_TRUE(ClickWhenShown("SupplySlot"));
	EXPECT_NE(gui->TopDialog(), nullptr) << "a confirmation or the max-amount error";
}

TEST_F(RaidMarkersScreenshotTest, TheMKeyOpensTheRaidsMapWithTheHeroOnIt)
{
	ASSERT_NO_FATAL_FAILURE(SetUpStillRaid());
	Tap(platform::input::Key::M, 1.0);
	Keep("zarnok-raid-outskirts-map.png");
	ASSERT_NE(shot, nullptr);
	const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::UI::IGui>();
	const platform::core::Component* overlay = gui->Find("MapOverlay");
	ASSERT_TRUE(overlay != nullptr && overlay->Object().ActiveInHierarchy()) << "M opens the map";
	const platform::core::Transform* markers = overlay->GetTransform().Find("Markers");
	ASSERT_NE(markers, nullptr);
	const auto map = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::MapManager>();
	ASSERT_NE(map, nullptr);
	const auto* mapCamera = map->mapCamera->GetComponent<platform::render::Camera>();
	ASSERT_NE(mapCamera, nullptr);
	const auto* entry = hero->GetComponent<Zarnok::UI::HeroMapMarkerEntry>();
	ASSERT_NE(entry, nullptr);
	const auto* widget = markers->GetComponent<Zarnok::UI::MapMarkersDisplay>()->WidgetOf(*entry);
	ASSERT_NE(widget, nullptr);
	const Vector3 at = mapCamera->WorldToScreenPoint(hero->GetTransform().Position());
	EXPECT_GT(ShareIn({at.x - 5.0f, at.y - 5.0f, 10.0f, 10.0f}, IsMarkerBlue), 0.8) << "the hero's blue dot";
	const platform::core::Component* controls = gui->Find("ControlsOverlay");
	EXPECT_TRUE(controls == nullptr || !controls->Object().ActiveInHierarchy()) << "the map takes the controls' place";

	Tap(platform::input::Key::M, 1.0);
	EXPECT_FALSE(overlay->Object().ActiveInHierarchy()) << "M again closes it";
}

} // namespace
