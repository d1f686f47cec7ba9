/*
 * Checks which controls the matchmaking screen shows as the picked map, the player's radiation and
 * a running search change. The fixture copies shipped documents into the scratch data folder,
 * fills the container and opens the screen through the flow controller. Tests then act through
 * shared logic commands, map toggles and button presses, and read the outcome from the screen's
 * objects, the profile, the network manager and the loading requests the host recorded. Frames are
 * stepped only for opening and leaving the screen, so its other reactions must come within the
 * same call.
 */
#include "ui/meta/mainmenu/MatchmakingScreen.h"

#include "match/net/NetworkManager.h"
#include "match/net/RoomServiceSettings.h"
#include "platform/core/SceneObject.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "shared_logic/modules/RadiationModule.h"
#include "shell/core/ContainerExtensions.h"
#include "tests/ui/meta/MetaTestSupport.h"
#include "tests/ui/meta/mainmenu/IdleRoomHost.h"
#include "tests/ui/meta/mainmenu/MenuTestSupport.h"
#include "ui/framework/widgets/LocalizeRichText.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/NavigationButtons.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/TextColorsDesignsContainer.h"
#include "ui/meta/mainmenu/MainMenuTypes.h"
#include "ui/meta/mainmenu/MatchmakingMapWidget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Zarnok::UI::testing
{
namespace
{

using State = MatchmakingScreen::ControlsDisplayState;

/// The shipped matchmaking template over a scripted profile, the shipped map designs and a room link that is
/// never connected.
class MatchmakingScreenTest : public MetaFixture
{
protected:
	MatchmakingScreenTest()
	{
		RegisterMainMenuTypes();
		NewButton::RegisterTypes();
		MapsDesignsContainer::RegisterTypes();
		TextColorsDesignsContainer::RegisterTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		// Without the variable the path is relative to the working directory, so the tests then
		// have to run from the source root.
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		const std::filesystem::path data = std::filesystem::path(source != nullptr ? source : ".") / "data";
		// Overwriting is allowed because copy_file otherwise fails when the target already exists.
		std::filesystem::copy_file(data / "Screens" / "MatchmakingScreen.json",
		                           scratch.Path() / "Screens" / "MatchmakingScreen.json",
		                           std::filesystem::copy_options::overwrite_existing);
		std::filesystem::create_directories(scratch.Path() / "Singleton");
		for (const char* name : {"MapsDesignsContainer", "TextColorsDesignsContainer"})
		{
			std::filesystem::copy_file(data / "Singleton" / (std::string(name) + ".json"),
			                           scratch.Path() / "Singleton" / (std::string(name) + ".json"));
		}
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<MapsDesignsContainer>(container);
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<TextColorsDesignsContainer>(container);
		// The aliasing constructor with an empty owner makes a pointer that never deletes: the
		// fixture keeps ownership of network, and the container's entry is valid only as long as
		// the fixture lives.
		container.RegisterInstance<Networking::NetworkManager>(
			std::shared_ptr<Networking::NetworkManager>(std::shared_ptr<void>{}, &network));
		networkConfig.Servers.clear(); // nothing is looked up or dialled
		back = &platform::core::SceneObject::CreatePersistent("BackButton").AddComponent<BackButton>();
	}
	~MatchmakingScreenTest() override
	{
		// The screen unsubscribes from the network manager as it goes, so it goes before the manager does.
		if (platform::core::Component* screen = gui->Find("MatchmakingScreen"))
		{
			platform::core::EngineObject::DestroyNow(screen->Object());
		}
		// The button was created persistent and is held by a plain pointer, so nothing in the
		// fixture would remove it without this call.
		platform::core::EngineObject::DestroyNow(back->Object());
	}

	MatchmakingScreen& Open()
	{
		flow->GoToMatchMaking();
		app.Step();
		platform::core::Component* screen = gui->Find("MatchmakingScreen");
		MatchmakingScreen* matchmaking =
			screen != nullptr ? screen->Object().GetComponent<MatchmakingScreen>() : nullptr;
		if (matchmaking == nullptr)
		{
			// Thrown rather than asserted, because a fatal gtest assertion cannot be used in a
			// function that returns a value.
			throw std::logic_error("the matchmaking screen did not open");
		}
		return *matchmaking;
	}
	static MatchmakingMapWidget& WidgetOf(const MatchmakingScreen& screen, const std::string& mapId)
	{
		// Entries whose widget is null are passed over, so the returned reference is to a real
		// widget and an unknown map ends in the exception.
		for (const auto& config : screen.widgetsConfigs)
		{
			if (config.MapId() == mapId && config.Widget() != nullptr)
			{
				return *config.Widget();
			}
		}
		throw std::logic_error("no widget of " + mapId);
	}
	/// Which of deploy, cancel, radiation warning, meter, access warning, search panel, map list and tint show.
	static std::string Shown(const MatchmakingScreen& s)
	{
		// The order here gives the bit strings in the tests their meaning: 10010010 is deploy,
		// meter and map list, while 01010101 is cancel, meter, search panel and tint.
		const bool shown[] = {s.deployButton->Object().ActiveSelf(),  s.cancelButton->Object().ActiveSelf(),
		                      s.radiationWarningObject->ActiveSelf(), s.radiationMeterObject->ActiveSelf(),
		                      s.accessWarningObject->ActiveSelf(),    s.matchmakingInfoGroup->ActiveSelf(),
		                      s.widgetsGroup->ActiveSelf(),           s.backgroupTintObject->ActiveSelf()};
		std::string bits;
		for (const bool on : shown)
		{
			bits += on ? '1' : '0';
		}
		return bits;
	}
	// Each entry adds the map's own rise to the player's radiation. Map_Outskirts adds 2, so 99
	// entries bring an unexposed profile to 198.
	static void EnterRadiationZone(const char* mapId, int times)
	{
		for (int i = 0; i < times; ++i)
		{
			SharedLogicCommand::RadiationModule::EnterRadiationZone(0, std::optional<std::string>(mapId));
		}
	}
	// Read from the module and not from the screen, so a check sees what the command stored.
	const std::optional<std::string>& Remembered() { return profile.Module<M::ProgressionModule>().PrefferedMapId(); }

	MenuProfile profile;
	IdleRoomHost host;
	Zarnok::Networking::RoomServiceSettings networkConfig;
	platform::room::RoomClient client;
	platform::runtime::ManualClock clock{*platform::runtime::DateTime::FromTicks(638'000'000'000'000'000)};
	// Declared after the client, host, settings and clock it is built from, so they are
	// constructed before it and destroyed after it.
	Networking::NetworkManager network{client, host, networkConfig, clock};
	BackButton* back = nullptr;
};

TEST_F(MatchmakingScreenTest, WithoutARememberedMapAccessIsRestrictedUntilAMapIsPicked)
{
	// Passing no value leaves the screen nothing to preselect, whatever the profile starts with.
	SharedLogicCommand::ProgressionModule::RememberMapSelection(std::nullopt);
	MatchmakingScreen& screen = Open();
	EXPECT_EQ(screen.SelectedMapId(), "");
	EXPECT_EQ(screen.StateOf(""), State::AccessRestricted);
	EXPECT_EQ(Shown(screen), "00001010");
	EXPECT_EQ(screen.nameLocalizer->Key(), "Map/Outskirts_Name") << "the default design";
	EXPECT_TRUE(WidgetOf(screen, "Map_Factory").lockerGroup->ActiveSelf()) << "locked by default";
	EXPECT_FALSE(WidgetOf(screen, "Map_Outskirts").lockerGroup->ActiveSelf());

	WidgetOf(screen, "Map_Outskirts").Toggle()->SetIsOn(true);
	EXPECT_EQ(Remembered(), std::optional<std::string>("Map_Outskirts")) << "one command for an unlocked map";
	EXPECT_EQ(screen.SelectedMapId(), "Map_Outskirts");
	EXPECT_EQ(Shown(screen), "10010010");
	EXPECT_EQ(screen.deployButtonText->GetText(), "Deploy 2<sprite name=\"radiation\">")
		<< "the localised word, the map's rise and the radiation icon";
	EXPECT_EQ(screen.difficultyValueLocalizer->Key(), "Difficulty/Challenging");
	EXPECT_EQ(screen.bountyValueLocalizer->Key(), "Bounty/Worthy");
	EXPECT_TRUE(WidgetOf(screen, "Map_Outskirts").selectedGroup->ActiveSelf());
	EXPECT_FALSE(WidgetOf(screen, "Map_Outskirts").deselectedGroup->ActiveSelf());
}

TEST_F(MatchmakingScreenTest, ALockedMapShowsItsContentAndTheAccessWarningButIsNotRemembered)
{
	// Has to run before Open, because the preselection checked below comes from the stored value.
	SharedLogicCommand::ProgressionModule::RememberMapSelection(std::optional<std::string>("Map_Outskirts"));
	MatchmakingScreen& screen = Open();
	EXPECT_TRUE(WidgetOf(screen, "Map_Outskirts").Toggle()->IsOn()) << "the remembered map is preselected";
	EXPECT_EQ(Shown(screen), "10010010");

	WidgetOf(screen, "Map_Factory").Toggle()->SetIsOn(true);
	EXPECT_FALSE(WidgetOf(screen, "Map_Outskirts").Toggle()->IsOn()) << "the map toggles are one group";
	EXPECT_EQ(screen.SelectedMapId(), "Map_Factory");
	EXPECT_EQ(screen.nameLocalizer->Key(), "Map/Factory_Name");
	EXPECT_EQ(screen.difficultyValueLocalizer->Key(), "Difficulty/Extreme");
	// The same bits as with no map picked: a locked map also hides the deploy button and the
	// meter.
	EXPECT_EQ(Shown(screen), "00001010");
	EXPECT_EQ(Remembered(), std::optional<std::string>("Map_Outskirts"));
}

TEST_F(MatchmakingScreenTest, DeployIsOfferedUpToTheMaximumRadiationAndARiseWithTheScreenOpenSwitchesAtOnce)
{
	SharedLogicCommand::ProgressionModule::RememberMapSelection(std::optional<std::string>("Map_Outskirts"));
	EnterRadiationZone("Map_Outskirts", 99); // 198: with the rise of 2 exactly at the maximum of 200
	MatchmakingScreen& screen = Open();
	// The limit is inclusive: 198 + 2 = 200 may still deploy.
	EXPECT_EQ(screen.StateOf("Map_Outskirts"), State::CanDeploy);
	EXPECT_EQ(Shown(screen), "10010010");

	// The hundredth entry makes 200, and 200 + 2 = 202 passes the maximum. No frame is stepped
	// before the check, so the open screen has to react to the change itself.
	EnterRadiationZone("Map_Outskirts", 1);
	EXPECT_EQ(Shown(screen), "00110010") << "one point more: too much radiation";
}

TEST_F(MatchmakingScreenTest, DeployStartsTheSearchUntilItIsCancelledAndLeavingByTheBackButtonCancelsToo)
{
	SharedLogicCommand::ProgressionModule::RememberMapSelection(std::optional<std::string>("Map_Outskirts"));
	MatchmakingScreen& screen = Open();
	ASSERT_TRUE(back->Object().ActiveSelf());

	screen.deployButton->Press();
	EXPECT_TRUE(network.MatchmakingIsRunning());
	EXPECT_EQ(Shown(screen), "01010101") << "the search panel at once";
	EXPECT_FALSE(back->Object().ActiveSelf());
	// Brings the radiation to 200, too much for another deployment. The running search hides this,
	// and it shows as 00110010 once the search is cancelled.
	EnterRadiationZone("Map_Outskirts", 100);
	EXPECT_EQ(Shown(screen), "01010101") << "radiation does not change a running search";

	screen.cancelButton->Press();
	// Asserted first, because front() on an empty container is undefined.
	ASSERT_FALSE(host.loading.empty());
	EXPECT_TRUE(host.loading.front()) << "cancel disconnects behind the loading window";
	EXPECT_FALSE(network.MatchmakingIsRunning());
	EXPECT_EQ(Shown(screen), "00110010") << "back to the selected map's state";
	EXPECT_TRUE(back->Object().ActiveSelf());

	// Leaving by the back button cancels as well; once hidden the screen no longer answers it.
	const std::size_t beforeBack = host.loading.size();
	// The search was already cancelled above, so the growing count shows that leaving asks for a
	// cancel even with no search running.
	back->OnClick();
	EXPECT_EQ(StateName(), "ToMainMenu");
	EXPECT_GT(host.loading.size(), beforeBack);
	const std::size_t afterBack = host.loading.size();
	// Lets the screen be hidden before the second click, which must then add no request.
	app.Step();
	back->OnClick();
	EXPECT_EQ(host.loading.size(), afterBack);
}

} // namespace
} // namespace Zarnok::UI::testing
