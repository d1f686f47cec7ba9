// The map overlay and the map action's switch on the game's screen manager with the shipped templates, sprites and
// sounds: what the map shows, when it is on top, its camera and its buttons.
#include "ui/match/overlays/MapOverlay.h"

#include "match/world/GameplaySceneController.h"
#include "match/world/MapManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/input/OnScreenControl.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButtonTouch.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/ContainerExtensions.h"
#include "tests/fixtures/ui/TableTexts.h"
#include "tests/ui/match/controls/ControlsTestSupport.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/match/overlays/MapHideButton.h"
#include "ui/match/overlays/MapOverlayFlow.h"
#include "ui/match/overlays/MapShowButton.h"
#include "ui/match/overlays/OverlaysComponentTypes.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/MapsDesignsContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace OverlaysTest
{
namespace
{

using Zarnok::UI::GuiScreenType;
using Zarnok::UI::MapOverlay;

// With ZARNOK_SOURCE_DIR set to /src this gives /src/data. Without it the folder is data under the
// working directory, so the tests must then be started from the source root.
std::filesystem::path DataFolder()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

/// The raid's map flow over the flow controller and the screen manager, with a bare scene controller (its map id
/// is empty: no design carries it), the shipped map designs and sprites, a map manager whose map camera is off and
/// the UI sounds on a recording mixer.
class MapOverlayTest : public Zarnok::UI::testing::ControlsFixture
{
protected:
	MapOverlayTest()
	{
		// Comes first because the atlases, sounds and map designs loaded below are looked up under
		// this root.
		platform::core::Resources::SetRoot(DataFolder());
		Zarnok::UI::RegisterFrameworkTypes();
		Zarnok::UI::RegisterOverlaysComponentTypes();
		Zarnok::UI::MapsDesignsContainer::RegisterTypes();
		sprites.LoadAtlases();
		gui->SetSprites(&sprites);
		// A constructor cannot use the ASSERT macros, as they return a value-less result from a
		// void function; a failed load is recorded and the setup goes on.
		EXPECT_TRUE(audio.LoadGroups("Sounds/UiSounds"));

		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<Zarnok::UI::MapsDesignsContainer>(container);
		container.RegisterInstance<TavrikLib::Localization::ILocalization>(
			std::make_shared<Zarnok::UI::testing::TableTexts>(
				std::map<std::string, std::string>{{"Map/Outskirts_Name", "Outskirts"}}));
		platform::core::SceneObject& scene = platform::core::SceneObject::Create("Scene");
		container.RegisterInstance<Zarnok::GameplaySceneController>(
			platform::core::Handle<Zarnok::GameplaySceneController>(
				&scene.AddComponent<Zarnok::GameplaySceneController>()));
		platform::core::SceneObject& cameraObject = platform::core::SceneObject::Create("MapCamera");
		camera = &cameraObject.AddComponent<platform::render::Camera>();
		auto& map = platform::core::SceneObject::Create("Map").AddComponent<Zarnok::MapManager>();
		map.mapCamera = cameraObject;
		container.RegisterInstance<Zarnok::MapManager>(platform::core::Handle<Zarnok::MapManager>(&map));

		flow = &platform::core::SceneObject::Create("FlowController").AddComponent<Zarnok::UI::FlowController>();
		// The controller takes a shared pointer, but the gui is not its to destroy. The empty
		// deleter lets the pointer be shared and dropped without deleting the gui.
		flow->SetServices(std::shared_ptr<Zarnok::UI::IGui>(gui, [](Zarnok::UI::IGui*) {}), nullptr, nullptr);
		mapFlow = std::make_unique<Zarnok::UI::MapOverlayFlow>(*flow);
	}

	/// The active screen of that name; nullptr when it is hidden or was never shown.
	platform::core::Component* Shown(std::string_view name) const
	{
		// Activity is read through the hierarchy, so a screen that is on itself but sits under a
		// parent that is off counts as hidden.
		platform::core::Component* screen = gui->Find(name);
		return screen != nullptr && screen->Object().ActiveInHierarchy() ? screen : nullptr;
	}
	/// How often the mixer was asked to play the sound of group.
	long Played(std::string_view group) const
	{
		// Only lines that begin with "play " count, so other mixer calls for the same sound, such
		// as a fade or a stop, are left out. The group is matched as a part of the line: a name
		// contained in another group's name would count both.
		return std::count_if(backend->Log().begin(), backend->Log().end(),
		                     [group](const std::string& line)
		                     { return line.starts_with("play ") && line.find(group) != std::string::npos; });
	}
	/// The on-screen button at path under the shown screen named screen.
	platform::ui::OnScreenButtonTouch* ButtonAt(std::string_view screen, std::string_view path) const
	{
		// Each step hands null on: a hidden screen, an unknown path and an object without the
		// component all give null, so callers need a single check.
		platform::core::Component* shown = Shown(screen);
		platform::core::Transform* found = shown != nullptr ? shown->GetTransform().Find(path) : nullptr;
		return found != nullptr ? found->Object().GetComponent<platform::ui::OnScreenButtonTouch>() : nullptr;
	}

	Zarnok::UI::SpritesDatabase sprites;
	// The audio system declared next takes ownership, and this raw pointer is kept just to read
	// the log. It must stay declared before audio, whose initialiser uses it, and must not be
	// deleted here.
	platform::audio::RecordingAudioBackend* backend = new platform::audio::RecordingAudioBackend();
	platform::audio::AudioSystem audio{std::unique_ptr<platform::audio::IAudioBackend>(backend), 1};
	platform::render::Camera* camera = nullptr;
	Zarnok::UI::FlowController* flow = nullptr;
	std::unique_ptr<Zarnok::UI::MapOverlayFlow> mapFlow;
};

TEST_F(MapOverlayTest, AMapIdWithoutADesignShowsTheDesignsDefaultNameAndLayout)
{
	// Has to exist before ShowMap, because the warning about the missing design is logged while
	// the map is being shown.
	platform::core::LogCapture log;
	mapFlow->ShowMap(true);
	auto* overlay = dynamic_cast<MapOverlay*>(Shown("MapOverlay"));
	ASSERT_NE(overlay, nullptr) << "the shipped template";
	EXPECT_EQ(overlay->nameText->GetText(), "Outskirts") << "the default design's localised name";
	// Asserted before the comparison, so that a sprite missing from the atlases is reported as a
	// data step not run instead of as a wrong layout.
	ASSERT_TRUE(sprites.Contains("map_layout_outskirts")) << "run tools/make_maps.py layouts";
	EXPECT_EQ(overlay->layoutImage->GetSprite(), sprites.GetSprite("map_layout_outskirts"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "Returning default."));
}

TEST_F(MapOverlayTest, TheMapActionSwitchesBetweenTheMapAndTheControlsWithOneSoundAndTheCameraEach)
{
	// The controls go up first, so that the map has a screen to replace and hiding it has one to
	// bring back.
	flow->Show<"ControlsOverlay">(GuiScreenType::Overlay);
	ASSERT_NE(Shown("ControlsOverlay"), nullptr);
	EXPECT_FALSE(mapFlow->IsMapOverlayOnTop());
	for (long round = 1; round <= 2; ++round)
	{
		mapFlow->ShowMap(true);
		EXPECT_NE(Shown("MapOverlay"), nullptr) << "round " << round;
		EXPECT_EQ(Shown("ControlsOverlay"), nullptr) << "the map takes the controls' place; round " << round;
		EXPECT_TRUE(mapFlow->IsMapOverlayOnTop()) << "round " << round;
		EXPECT_TRUE(camera->Object().ActiveSelf()) << "the map camera renders while the map shows; round " << round;
		// The counts run on over both rounds. With the map open in round 2 there have been two
		// opening sounds and one closing sound, so a sound played twice, or played for the
		// controls' own switch, would break the sums.
		EXPECT_EQ(Played("ui_minimap_open"), round);
		EXPECT_EQ(Played("ui_minimap_close"), round - 1);

		mapFlow->ShowMap(false);
		EXPECT_EQ(Shown("MapOverlay"), nullptr) << "round " << round;
		EXPECT_NE(Shown("ControlsOverlay"), nullptr) << "round " << round;
		EXPECT_FALSE(mapFlow->IsMapOverlayOnTop()) << "round " << round;
		EXPECT_FALSE(camera->Object().ActiveSelf()) << "round " << round;
		EXPECT_EQ(Played("ui_minimap_open"), round);
		EXPECT_EQ(Played("ui_minimap_close"), round);
	}
}

TEST_F(MapOverlayTest, TheMapIsOnTopOnlyWhileItIsTheNewestScreenOfTheOverlayLayerAndNoDialogIsOpen)
{
	mapFlow->ShowMap(true);
	ASSERT_TRUE(mapFlow->IsMapOverlayOnTop());
	// Shown through the flow controller and not through ShowMap(false), so the map stays active
	// underneath and only its place in the order changes.
	flow->Show<"ControlsOverlay">(GuiScreenType::Overlay);
	EXPECT_NE(Shown("MapOverlay"), nullptr);
	EXPECT_FALSE(mapFlow->IsMapOverlayOnTop()) << "a newer overlay covers it";
	// The map is already showing here; asking for it again has to raise it above the controls, not
	// be ignored as a repeat.
	mapFlow->ShowMap(true);
	EXPECT_TRUE(mapFlow->IsMapOverlayOnTop()) << "shown again it is the newest";
	EXPECT_FALSE(flow->IsFocused("MapOverlay")) << "an overlay is never the top full screen";

	// A copy of the template on the Dialog layer stands for a dialog.
	flow->Show<"MapOverlay">(GuiScreenType::Dialog);
	// Makes sure the copy landed on the dialog layer, so that the false below is down to a dialog
	// and not to a second map overlay.
	ASSERT_NE(gui->TopDialog(), nullptr);
	EXPECT_FALSE(mapFlow->IsMapOverlayOnTop()) << "a dialog is open";
	// The object is taken from TopDialog, which hides the copy and leaves the overlay made from
	// the same template alone.
	gui->Hide(gui->TopDialog()->Object(), false);
	EXPECT_TRUE(mapFlow->IsMapOverlayOnTop()) << "the dialog is gone";
}

TEST_F(MapOverlayTest, TheMapScreensCloseButtonPressesTheMapActionsControl)
{
	mapFlow->ShowMap(true);
	platform::ui::OnScreenButtonTouch* button = ButtonAt("MapOverlay", "CloseButton");
	ASSERT_NE(button, nullptr);
	// The control path is the link between this button and the map action. If the action is bound
	// to another control, the template's path has to change with it.
	EXPECT_EQ(button->ControlPath(), "gamepad/dpad/up");
	platform::ui::PointerEventData pointer = Pointer(1, Centre());
	button->OnPointerDown(pointer);
	// The press is read from the input system's control, not from the map flow: above one half
	// while the pointer is down, exactly zero once it is up.
	EXPECT_GT(input.Controls().Value("gamepad/dpad/up").x, 0.5f);
	button->OnPointerUp(pointer);
	EXPECT_EQ(input.Controls().Value("gamepad/dpad/up").x, 0.0f);
}

TEST_F(MapOverlayTest, TheControlsMapButtonShowsTheMapOnlyWhileItIsHeld)
{
	flow->Show<"ControlsOverlay">(GuiScreenType::Overlay);
	platform::core::Component* controls = Shown("ControlsOverlay");
	ASSERT_NE(controls, nullptr);
	// Both objects are children of the controls' template and are found by name, so renaming
	// either one there fails this test.
	platform::core::Transform* button = controls->GetTransform().Find("MapButton");
	platform::core::Transform* map = controls->GetTransform().Find("Map");
	ASSERT_TRUE(button != nullptr && map != nullptr);
	auto* show = button->Object().GetComponent<Zarnok::UI::MapShowButton>();
	ASSERT_NE(show, nullptr);
	EXPECT_FALSE(map->Object().ActiveSelf()) << "hidden until the button is held";

	platform::ui::PointerEventData pointer = Pointer(1, Centre());
	show->OnPointerDown(pointer);
	// The map is looked at 0.6 s into the press, so it must stay up while held and not merely
	// flash. Letting go below is given a single step.
	app.StepFor(0.6);
	EXPECT_TRUE(map->Object().ActiveInHierarchy()) << "shown while held";
	EXPECT_TRUE(camera->Object().ActiveSelf()) << "the map camera renders while the map shows";
	EXPECT_EQ(Played("ui_minimap_open"), 1);
	// The held map carries a MapOverlay component of its own, the same type as the full map
	// screen, inside the controls.
	EXPECT_EQ(map->Object().GetComponent<MapOverlay>()->layoutImage->Object().ActiveInHierarchy(), true);
	EXPECT_EQ(Shown("MapOverlay"), nullptr) << "no map screen: the controls stay";

	show->OnPointerUp(pointer);
	app.Step();
	EXPECT_FALSE(map->Object().ActiveSelf()) << "let go, hidden";
	EXPECT_FALSE(camera->Object().ActiveSelf());
	EXPECT_EQ(Played("ui_minimap_close"), 1);
}

TEST_F(MapOverlayTest, AMapHideButtonsClickChangesNothing)
{
	mapFlow->ShowMap(true);
	platform::core::Component* map = Shown("MapOverlay");
	ASSERT_NE(map, nullptr);
	platform::core::SceneObject& object = platform::core::SceneObject::Create("Hide", &map->Object());
	// Kept inactive until the hide button has its button assigned, so that it wakes with the field
	// set.
	object.SetActive(false);
	auto& button = object.AddComponent<platform::ui::Button>();
	object.AddComponent<Zarnok::UI::MapHideButton>().button = &button;
	object.SetActive(true);
	// Taken once the map is open and the button is awake. Comparing the length of the whole log
	// catches any further mixer call, not just the two map sounds.
	const long sounds = static_cast<long>(backend->Log().size());
	button.OnClick().Invoke();
	app.Step();
	EXPECT_NE(Shown("MapOverlay"), nullptr) << "the map stays";
	EXPECT_EQ(Shown("ControlsOverlay"), nullptr);
	EXPECT_EQ(static_cast<long>(backend->Log().size()), sounds) << "no sound";
	EXPECT_EQ(input.Controls().Value("gamepad/dpad/up").x, 0.0f) << "no map action";
}

} // namespace
} // namespace OverlaysTest
