// The raid's HUD in a new player's tutorial raid of the client on its shipped data and the room service it starts
// itself, headless: the controls overlay comes with the hero and goes when the raid ends, the HUD reaches the
// raid's managers through the root container while the raid runs, and a player with nothing but the mouse on the
// on-screen sticks walks the hero and shoots.
#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "shell/scenes/AppManager.h"
#include "tests/e2e/raid/HeadlessClientTest.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/IGui.h"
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

	/// The centre of the active object at path under the shown controls overlay, in screen pixels; none while
	/// there is no such object.
	static std::optional<Vector2> CentreOf(std::string_view path)
	{
		const platform::core::Component* overlay = ShownScreen("ControlsOverlay");
		const platform::core::Transform* found = overlay != nullptr ? overlay->GetTransform().Find(path) : nullptr;
		const auto* rect = found != nullptr ? found->Object().GetComponent<platform::ui::RectTransform>() : nullptr;
		if (rect == nullptr || !found->Object().ActiveInHierarchy())
		{
			return std::nullopt;
		}
		return platform::ui::RectTransformUtility::PixelRect(*rect).Center();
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

	const std::optional<Vector2> settings = CentreOf("Settings");
	ASSERT_TRUE(settings.has_value());
	input->QueueEvent(platform::input::MouseMotionEvent{*settings});
	input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, true, *settings});
	app->Step();
	input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, false, *settings});
	app->StepFor(0.5);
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
	const std::optional<Vector2> move = CentreOf("MoveStick");
	const std::optional<Vector2> shoot = CentreOf("ShootStick");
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

} // namespace
