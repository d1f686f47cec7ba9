/*
 * Clicks the settings button of a ControlsOverlay in a one-peer raid and checks where the click
 * leads: to a leave-raid message box by default, to the settings screen in a development build.
 * MakeOverlay creates the button first and hands it over while the overlay's object is still
 * inactive, so the overlay wakes with its button set. The clicks end in the fixture's recording
 * gui, whose boxes and screens the tests count.
 */
#include "ui/match/overlays/ControlsOverlay.h"

#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/ui/match/overlays/HudRaid.h"

#include <gtest/gtest.h>

namespace OverlaysTest
{
namespace
{

using Zarnok::UI::ControlsOverlay;

class ControlsOverlayTest : public HudRaid
{
protected:
	void MakeOverlay()
	{
		button = &Part<platform::ui::Button>("Settings");
		overlay = &AddActive<ControlsOverlay>("ControlsOverlay",
		                                      [this](ControlsOverlay& made) { made.settingsButton = button; });
	}
	// Switches the overlay's object only. The button sits on an object of its own, so it can still
	// be clicked while the overlay is off.
	void SetEnabled(bool enabled) { overlay->Object().SetActive(enabled); }
	ControlsOverlay* Resolved()
	{
		return DependencyInjectionCore::ContainerHolder::Container().Resolve<ControlsOverlay>().get();
	}

	ControlsOverlay* overlay = nullptr;
	platform::ui::Button* button = nullptr;
};

TEST_F(ControlsOverlayTest, InAReleaseBuildSettingsAsksToLeaveAndYesKillsTheHero)
{
	ASSERT_TRUE(SpawnHero());
	MakeOverlay();
	EXPECT_TRUE(button->Object().ActiveSelf()) << "no tutorial manager: the raid can be left";
	button->OnClick().Invoke();
	ASSERT_EQ(gui->Boxes.size(), 1u);
	EXPECT_TRUE(gui->Screens.empty()) << "no settings dialog";
	EXPECT_EQ(gui->Boxes[0].Caption, "LeaveRaid_Caption");
	EXPECT_TRUE(Hero().Vitality()->IsAlive()) << "nothing before the answer";

	// The recording gui makes no real box, so the answer is given by calling the recorded
	// definition's action directly.
	gui->Boxes[0].ButtonAAction();
	EXPECT_TRUE(room.Pump([this] { return Players().FatalLocalPlayerDamage().has_value(); })) << "the hero died";
}

TEST_F(ControlsOverlayTest, InADevelopmentBuildSettingsOpensTheGameplaySettings)
{
	// HudRaid sets this flag back to false in SetUp and in its destructor, so it does not carry
	// over into the next test.
	platform::core::Application::Current().SetDevelopmentBuild(true);
	MakeOverlay();
	EXPECT_TRUE(button->Object().ActiveSelf());
	button->OnClick().Invoke();
	EXPECT_TRUE(gui->Boxes.empty()) << "no leave dialog";
	ASSERT_EQ(gui->Screens.size(), 1u);
	EXPECT_EQ(gui->Screens[0], "SettingsOverlay");
}

TEST_F(ControlsOverlayTest, TheOverlayResolvesFromTheContainerOnlyWhileEnabledAndClicksOnlyThen)
{
	MakeOverlay();
	for (int round = 0; round < 2; ++round)
	{
		EXPECT_EQ(Resolved(), overlay) << "round " << round;
		SetEnabled(false);
		EXPECT_EQ(Resolved(), nullptr) << "round " << round;
		button->OnClick().Invoke();
		EXPECT_TRUE(gui->Boxes.empty()) << "a hidden overlay does not listen; round " << round;
		SetEnabled(true);
	}
	// Two rounds of disabling and enabling have passed. A listener left behind by each round would
	// make this one click record three boxes instead of one.
	button->OnClick().Invoke();
	EXPECT_EQ(gui->Boxes.size(), 1u) << "one listener after enabling again";
}

} // namespace
} // namespace OverlaysTest
