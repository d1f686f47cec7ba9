// The client on its shipped data and embedded room, drawn by the OpenGL renderer: in a new player's tutorial raid
// the controls overlay draws its sticks, its squat indicator and its ammunition read-out where their rectangles
// are, and answers the mouse as a finger: the read-out reloads the empty magazine, the squat button crouches; the
// M key opens the map with the tutorial's layout picture and the hero's marker.
#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/MapManager.h"
#include "match/world/UnitMovementController.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "tests/shell/raid/gl/RaidGlTest.h"
#include "ui/framework/IGui.h"
#include "ui/match/overlays/MapMarkerEntry.h"
#include "ui/match/overlays/MapMarkerWidgets.h"
#include "ui/match/overlays/MapMarkersDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace
{

using platform::math::Color32;
using platform::math::Rect;

class RaidHudScreenshotTest : public Fixture::RaidGlTest
{
protected:
	/// The object at path under the shown controls overlay; nullptr when there is none.
	static const platform::core::SceneObject* HudObject(const std::string& path)
	{
		return ScreenObject("ControlsOverlay", path);
	}
	/// The object at path under the screen of that name; nullptr when there is none.
	static const platform::core::SceneObject* ScreenObject(const char* screen, const std::string& path)
	{
		const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::UI::IGui>();
		const platform::core::Component* overlay = gui != nullptr ? gui->Find(screen) : nullptr;
		const platform::core::Transform* found = overlay != nullptr ? overlay->GetTransform().Find(path) : nullptr;
		return found != nullptr ? &found->Object() : nullptr;
	}
	/// The screen rectangle of the HUD object at path; an empty one, with a failure, when it is not active.
	static Rect RectOf(const std::string& path)
	{
		const platform::core::SceneObject* found = HudObject(path);
		const auto* rect = found != nullptr ? found->GetComponent<platform::ui::RectTransform>() : nullptr;
		if (rect == nullptr || !found->ActiveInHierarchy())
		{
			ADD_FAILURE() << path << " is drawn";
			return {};
		}
		return platform::ui::RectTransformUtility::PixelRect(*rect);
	}
	static bool IsActive(const std::string& path)
	{
		const platform::core::SceneObject* found = HudObject(path);
		return found != nullptr && found->ActiveInHierarchy();
	}

	Color32 PixelAtScreen(float x, float y) const { return shot->GetPixel(static_cast<int>(x), static_cast<int>(y)); }

	/// A left click at the centre of the HUD object at path, then time to answer.
	void Click(const std::string& path, double seconds)
	{
		const platform::math::Vector2 at = RectOf(path).Center();
		input->QueueEvent(platform::input::MouseMotionEvent{at});
		input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, true, at});
		app->Step();
		input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, false, at});
		app->StepFor(seconds);
	}

	static bool IsRed(Color32 c) { return c.r > 170 && c.g < 130 && c.b < 120; }
	static bool IsAmmoYellow(Color32 c) { return c.r > 190 && c.g > 160 && c.b < 150; }
	static bool IsSquatGreen(Color32 c) { return c.g > 170 && c.g > c.r + 30 && c.g > c.b + 30; }
	static bool IsBright(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
	static bool IsMarkerBlue(Color32 c) { return c.b > 200 && c.b > c.r + 100 && c.g > 100; }

	/// A pixel square of half side half around the screen point of world through the map camera.
	static Rect AroundOnMap(const platform::render::Camera& camera, platform::math::Vector3 world, float half)
	{
		const platform::math::Vector3 at = camera.WorldToScreenPoint(world);
		return {at.x - half, at.y - half, 2.0f * half, 2.0f * half};
	}
	/// A new player's tutorial raid with its hero, a second after the screen is read after the UI.
	void EnterTheTutorialRaid()
	{
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		ASSERT_TRUE(WaitForRaid(1, 3000)) << "a new player's tutorial raid";
		ReadTheScreenAfterTheUi();
		app->StepFor(1.0);
	}
};

TEST_F(RaidHudScreenshotTest, TheControlsOverlayDrawsItsSticksSquatIndicatorAndAmmunitionAndAnswersTheMouse)
{
	ASSERT_NO_FATAL_FAILURE(EnterTheTutorialRaid());
	Zarnok::Unit* hero = LocalHero();
	ASSERT_NE(hero, nullptr);
	const platform::render::Camera* camera = FollowingCamera(*hero);
	ASSERT_NE(camera, nullptr);
	Keep("zarnok-raid-hud.png");
	ASSERT_NE(shot, nullptr);
	ExpectHeroDrawn(*camera, *hero);

	// The movement stick's handle is a light disc, brighter than the floor beside its base.
	const Rect handle = RectOf("MoveStick/Base/Handle");
	const Color32 handleCentre = PixelAtScreen(handle.Center().x, handle.Center().y);
	const Rect base = RectOf("MoveStick/Base");
	const Color32 beside = PixelAtScreen(base.XMax() + 40.0f, base.Center().y);
	EXPECT_GT(handleCentre.r + handleCentre.g + handleCentre.b, beside.r + beside.g + beside.b + 150)
		<< "the movement stick's handle";
	EXPECT_LT(std::abs(handleCentre.r - handleCentre.b), 40) << "a white handle";
	// The shooting stick's disc is red around its crosshair.
	const Rect shoot = RectOf("ShootStick/Background");
	EXPECT_GT(ShareIn({shoot.x + shoot.width * 0.72f, shoot.y + shoot.height * 0.4f, shoot.width * 0.12f,
	                   shoot.height * 0.2f},
	                  [](Color32 c) { return c.r > c.g + 30 && c.r > c.b + 40; }),
	          0.8)
		<< "the shooting stick's red disc";
	// Standing: the standing figure shows, the crouching one does not.
	EXPECT_TRUE(IsActive("SquatButton/Standing"));
	EXPECT_FALSE(IsActive("SquatButton/Squatting"));
	EXPECT_GT(ShareIn(RectOf("SquatButton/Standing"), IsBright), 0.08) << "the standing figure";
	// The kit's magazine is empty: its count is red, the reserve in the ammunition's yellow.
	EXPECT_GT(ShareIn(RectOf("Reloading/Magazine"), IsRed), 0.02) << "an empty magazine's count";
	EXPECT_GT(ShareIn(RectOf("Reloading/Total"), IsAmmoYellow), 0.02) << "the reserve's count";
	EXPECT_LT(ShareIn(RectOf("Reloading/MagazineBar"), IsAmmoYellow), 0.05) << "an empty magazine's bar";

	// A tap on the read-out reloads; its bar shows while it runs, then the count turns yellow.
	auto* weapons = hero->GetComponent<Zarnok::UnitWeaponController>();
	ASSERT_NE(weapons, nullptr);
	ASSERT_NE(weapons->CurrentWeapon(), nullptr);
	Click("Reloading", 0.2);
	EXPECT_TRUE(weapons->CurrentWeapon()->Reloading()) << "the read-out is the reload button";
	EXPECT_TRUE(IsActive("Reloading/ReloadBar"));
	ASSERT_TRUE(app->StepUntil([weapons] { return !weapons->CurrentWeapon()->Reloading(); }, 600));
	app->StepFor(0.2);
	Keep("zarnok-raid-hud-reloaded.png");
	EXPECT_GT(weapons->CurrentWeapon()->AmmoMagazine(), 0);
	EXPECT_FALSE(IsActive("Reloading/ReloadBar"));
	EXPECT_GT(ShareIn(RectOf("Reloading/Magazine"), IsAmmoYellow), 0.02) << "a loaded magazine's count";
	EXPECT_EQ(ShareIn(RectOf("Reloading/Magazine"), IsRed), 0.0);
	EXPECT_GT(ShareIn(RectOf("Reloading/MagazineBar"), IsAmmoYellow), 0.5) << "a full magazine's bar";

	// A click on the squat button crouches the hero and shows the crouching figure in green.
	Click("SquatButton", 0.3);
	EXPECT_TRUE(hero->MovementController()->Squatting());
	EXPECT_TRUE(IsActive("SquatButton/Squatting"));
	EXPECT_FALSE(IsActive("SquatButton/Standing"));
	Keep("zarnok-raid-hud-squatting.png");
	EXPECT_GT(ShareIn(RectOf("SquatButton/Squatting"), IsSquatGreen), 0.08) << "the crouching figure";
}

TEST_F(RaidHudScreenshotTest, TheMKeyOpensTheMapWithTheTutorialsLayoutAndTheHerosMarker)
{
	ASSERT_NO_FATAL_FAILURE(EnterTheTutorialRaid());
	Zarnok::Unit* hero = LocalHero();
	ASSERT_NE(hero, nullptr);
	const auto* raid = dynamic_cast<const Zarnok::GameplaySceneController*>(Switcher()->ActiveSceneController());
	ASSERT_NE(raid, nullptr);
	Tap(platform::input::Key::M, 1.0);
	Keep("zarnok-raid-map.png");
	ASSERT_NE(shot, nullptr);
	const platform::core::SceneObject* markers = ScreenObject("MapOverlay", "Markers");
	ASSERT_TRUE(markers != nullptr && markers->ActiveInHierarchy()) << "M opens the map";
	const auto map = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::MapManager>();
	ASSERT_NE(map, nullptr);
	const auto* camera = map->mapCamera->GetComponent<platform::render::Camera>();
	ASSERT_NE(camera, nullptr);

	// The layout picture from above: the danger zone's red pad at (-12, 12), the floor at (0, -16), and the dark
	// backdrop beside the map's square.
	EXPECT_GT(ShareIn(AroundOnMap(*camera, {-12.0f, 0.0f, 12.0f}, 20.0f),
	                  [](Color32 c) { return c.r > 110 && c.r > c.g + 50 && c.r > c.b + 50; }),
	          0.9)
		<< "the danger zone on the layout";
	EXPECT_GT(ShareIn(AroundOnMap(*camera, {0.0f, 0.0f, -16.0f}, 10.0f),
	                  [](Color32 c) { return c.g > 100 && c.g > c.r && c.g > c.b + 20; }),
	          0.9)
		<< "the floor on the layout";
	EXPECT_GT(ShareIn({10.0f, Height * 0.4f, 40.0f, Height * 0.2f}, [](Color32 c) { return c.r + c.g + c.b < 90; }),
	          0.9)
		<< "the backdrop beside the map";

	// The hero's marker: a blue dot under a white arrow at the hero's point on the map.
	const auto* entry = hero->GetComponent<Zarnok::UI::HeroMapMarkerEntry>();
	ASSERT_NE(entry, nullptr);
	const auto* widget = markers->GetComponent<Zarnok::UI::MapMarkersDisplay>()->WidgetOf(*entry);
	ASSERT_NE(widget, nullptr);
	const Rect marker = platform::ui::RectTransformUtility::PixelRect(widget->Transform());
	const Rect expected = AroundOnMap(*camera, hero->GetTransform().Position(), 0.0f);
	EXPECT_NEAR(marker.Center().x, expected.x, 2.0f) << "at the hero's point";
	EXPECT_NEAR(marker.Center().y, expected.y, 2.0f);
	EXPECT_GT(ShareIn(AroundOnMap(*camera, hero->GetTransform().Position(), 5.0f), IsMarkerBlue), 0.8)
		<< "the hero's blue dot";
	EXPECT_GT(ShareIn(marker, IsBright), 0.1) << "the hero's arrow";

	// The extraction zone's marker: a yellow ring over its pad, its name in white below.
	const auto* extraction = raid->Services().MapServices.Extraction;
	ASSERT_TRUE(extraction != nullptr && !extraction->Zones().empty());
	const auto* zoneEntry = extraction->Zones().front()->GetComponent<Zarnok::UI::ExtractionMapMarkerEntry>();
	ASSERT_NE(zoneEntry, nullptr);
	const auto* zoneWidget = markers->GetComponent<Zarnok::UI::MapMarkersDisplay>()->WidgetOf(*zoneEntry);
	ASSERT_NE(zoneWidget, nullptr);
	const Rect ring = AroundOnMap(*camera, extraction->Zones().front()->GetTransform().Position(), 16.0f);
	EXPECT_GT(ShareIn(ring, [](Color32 c) { return c.r > 200 && c.g > 160 && c.b < 120; }), 0.1)
		<< "the zone's yellow ring";
	const Rect name = AroundOnMap(*camera, extraction->Zones().front()->GetTransform().Position(), 40.0f);
	EXPECT_GT(ShareIn({name.x, name.y - 10.0f, name.width, 30.0f}, IsBright), 0.02) << "the zone's name";
}

} // namespace
