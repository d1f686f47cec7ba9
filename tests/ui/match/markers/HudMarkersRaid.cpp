/*
 * Prepares a raid in which the shipped markers overlay runs on the hero's peer. The constructor
 * registers the component types, and SetUp then readies the peer, points Resources at the data
 * folder, makes the camera and puts the overlay on a 1920 by 1080 canvas. The destructor puts the
 * earlier resource root back, as the root is shared by whatever runs next in the process.
 */
#include "tests/ui/match/markers/HudMarkersRaid.h"

#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/match/markers/MarkersComponentTypes.h"

#include <cstdlib>

namespace MarkersTest
{

std::filesystem::path DataFolder()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

HudMarkersRaid::HudMarkersRaid()
{
	platform::ui::RegisterUiComponentTypes();
	Zarnok::UI::RegisterFrameworkTypes();
	Zarnok::UI::RegisterMarkersComponentTypes();
}

HudMarkersRaid::~HudMarkersRaid()
{
	platform::core::Resources::SetRoot(previousRoot);
}

void HudMarkersRaid::SetUp()
{
	HudRaid::SetUp();
	room.PeerAt(0).Activate();
	ui.emplace();
	tweens.emplace();
	// Read before SetRoot replaces it; the other way round the destructor would restore the data
	// folder instead of the earlier root.
	previousRoot = platform::core::Resources::Root();
	platform::core::Resources::SetRoot(DataFolder());
	platform::core::SceneObject& cameraObject = MakeObject("Camera");
	cameraObject.SetTag("MainCamera");
	camera = &cameraObject.AddComponent<platform::render::Camera>();
	const auto overlay = platform::core::Resources::Load<platform::core::ObjectTemplate>("Screens/HUDMarkersOverlay");
	ASSERT_NE(overlay, nullptr);
	platform::ui::Canvas& canvas = platform::ui::CreateCanvas("Canvas", 0);
	platform::ui::RectOf(canvas.Object())->SetSizeDelta({1920.0f, 1080.0f});
	platform::core::SceneObject& root =
		platform::core::Instantiate(*overlay, platform::ui::RectOf(canvas.Object()), false);
	ASSERT_NE(platform::ui::RectOf(root), nullptr);
	display = root.GetComponent<Zarnok::UI::HUDMarkersDisplay>();
	ASSERT_NE(display, nullptr);
	Frames(1);
}

} // namespace MarkersTest
