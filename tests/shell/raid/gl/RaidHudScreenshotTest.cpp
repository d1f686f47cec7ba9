// The client on its shipped data and embedded room, drawn by the OpenGL renderer: in a new player's tutorial raid
// the controls overlay draws its sticks, its squat indicator and its ammunition read-out where their rectangles
// are, and answers the mouse as a finger: the read-out reloads the empty magazine, the squat button crouches.
#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/UnitMovementController.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "tests/shell/raid/gl/RaidGlTest.h"
#include "ui/framework/IGui.h"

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
		const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::UI::IGui>();
		const platform::core::Component* overlay = gui != nullptr ? gui->Find("ControlsOverlay") : nullptr;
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

	/// The share of the pixels inside rect (clipped to the screen) for which wanted holds.
	double ShareIn(const Rect& rect, const std::function<bool(Color32)>& wanted) const
	{
		int hits = 0;
		int all = 0;
		for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(Height, static_cast<int>(rect.YMax())); ++y)
		{
			for (int x = std::max(0, static_cast<int>(rect.x)); x < std::min(Width, static_cast<int>(rect.XMax())); ++x)
			{
				++all;
				hits += wanted(shot->GetPixel(x, y)) ? 1 : 0;
			}
		}
		return all > 0 ? static_cast<double>(hits) / all : 0.0;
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
};

TEST_F(RaidHudScreenshotTest, TheControlsOverlayDrawsItsSticksSquatIndicatorAndAmmunitionAndAnswersTheMouse)
{
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	ASSERT_TRUE(WaitForRaid(1, 3000)) << "a new player's tutorial raid";
	// The fixture reads the screen before the UI, which came with the client's start-up: read it after.
	system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
	                           { shot = Fixture::ReadScreen(*system); });
	app->StepFor(1.0);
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

} // namespace
