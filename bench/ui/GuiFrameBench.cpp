/*
 * Measures whole GUI frames with a generated shop screen and a message box open, drawn through the
 * null render backend. Scene writes the screen's JSON into a temporary resource root beside copies
 * of the real templates and sprites, points the resource loader there and then opens both. Each
 * benchmark steps the app once untimed, then times Step followed by Finish. One rewrites a label
 * every frame and the other changes nothing, so the gap between them is the cost of a small
 * change.
 */
#include "platform/core/Application.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/GuiStartup.h"
#include "ui/framework/UiRuntime.h"
#include "ui/framework/ZarnokGui.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace platform;
using namespace Zarnok::UI;

/// A full screen of the meta game's size: a header, 40 list rows (icon, rich-text label, price with an inline
/// sprite, button) and a footer.
class BenchScreen final : public core::Component
{
};

// Builds the JSON by concatenation, with a comma before each row but the first, as JSON allows no
// trailing comma. The row number goes into both the object name and the label: row 7 becomes
// "Row7" with the text "Item 7", and Scene looks that name up.
std::string ScreenTemplate()
{
	std::string rows;
	for (int row = 0; row < 40; ++row)
	{
		rows += std::string(row > 0 ? "," : "") + R"({"name": "Row)" + std::to_string(row) +
		        R"(", "rect": {}, "components": [{"type": "Image", "color": "#22303FFF"},
		        {"type": "HorizontalLayoutGroup", "spacing": 12, "childForceExpandWidth": false,
		         "childControlWidth": true, "childControlHeight": true}],
		  "children": [
		    {"name": "Icon", "rect": {}, "components": [{"type": "Image"}, {"type": "LayoutElement", "preferredWidth": 48}]},
		    {"name": "Label", "rect": {}, "components": [{"type": "Text", "fontSize": 22,
		      "text": "<color=#FFCC00FF>Item )" +
		        std::to_string(row) + R"(</color> <b>x3</b>"},
		      {"type": "LayoutElement", "preferredWidth": 500}]},
		    {"name": "Price", "rect": {}, "components": [{"type": "Text", "fontSize": 22,
		      "text": "120 <sprite name=soft>"}, {"type": "LayoutElement", "preferredWidth": 160}]},
		    {"name": "Buy", "rect": {}, "components": [{"type": "Image", "color": "#2F9E5BFF"}, {"type": "Button"},
		      {"type": "LayoutElement", "preferredWidth": 140}]}]})";
	}
	return R"({"objects": [{"name": "BenchScreen", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
	  "components": [{"type": "BenchScreen"}, {"type": "Image", "color": "#101820FF"}],
	  "children": [
	    {"name": "Header", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]},
	     "components": [{"type": "Text", "fontSize": 48, "text": "Shop <sprite name=hard> 250"}]},
	    {"name": "List", "rect": {"sizeDelta": [1200, 900]},
	     "components": [{"type": "VerticalLayoutGroup", "spacing": 2, "childControlWidth": true,
	                     "childControlHeight": true}],
	     "children": [)" +
	       rows + R"(]}]}]})";
}

/// The shipped box template and sprites plus the bench screen, in a scratch resource root.
struct Scene
{
	Scene()
	{
		core::Application::Current().SetScreenSize(1920, 1080);
		RegisterFrameworkTypes();
		// A function-local static registers the component once per process, although each
		// benchmark run creates a new Scene. The name must equal the "type" string in the
		// template.
		static const bool registered = []
		{
			core::DocumentTypes::RegisterComponent<BenchScreen>("BenchScreen", "Zarnok.UI.BenchScreen");
			return true;
		}();
		(void)registered;
		// The process id keeps the directories of concurrent runs apart.
		root = std::filesystem::temp_directory_path() / ("zarnok-gui-bench-" + std::to_string(::getpid()));
		// Without ZARNOK_SOURCE_DIR the data directory is taken relative to the working directory;
		// the copies below throw if it is not there.
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		const std::filesystem::path data = std::filesystem::path(source != nullptr ? source : ".") / "data";
		std::filesystem::remove_all(root);
		std::filesystem::create_directories(root);
		// Without the recursive option, copy takes the files directly inside the directory and
		// leaves out its subdirectories.
		std::filesystem::copy(data / "Screens", root / "Screens");
		std::filesystem::copy(data / "Sprites", root / "Sprites");
		// The temporary stream is closed at the end of this statement, so the file is complete
		// before the screen is shown.
		std::ofstream(root / "Screens" / "BenchScreen.json") << ScreenTemplate();
		core::Resources::SetRoot(root);
		GenericRichMessageBoxScreen::DefaultTemplateOverride = "GenericRichMessageBoxScreen";
		gui = &MakeGui();
		runtime = gui->Object().GetComponent<UiRuntime>();
		screen = gui->Show<BenchScreen>();
		GenericMessageBoxDef def;
		def.Caption = "Buy the rifle?";
		def.Description = "It costs <color=#FFCC00FF>1200</color> <sprite name=soft>";
		def.Icon = "icon_weapon_rifle_ak-47_shop";
		def.ButtonALabel = "Buy";
		def.ButtonBLabel = "Cancel";
		gui->Show(def);
		label = screen->GetTransform().Find("List/Row7/Label")->Object().GetComponent<ui::Text>();
	}
	~Scene() { std::filesystem::remove_all(root); }

	// Declared first, so it is constructed before the render system and the constructor body, and
	// destroyed after the render system. The raw pointers below are not owned by Scene.
	core::HeadlessApp app;
	render::RenderSystem renderSystem{std::make_unique<render::NullRenderBackend>()};
	std::filesystem::path root;
	UiRuntime* runtime = nullptr;
	ZarnokGui* gui = nullptr;
	BenchScreen* screen = nullptr;
	ui::Text* label = nullptr;
};

/// One frame with a full screen and an open dialog on the null renderer: the UI pass (layout and rich text of
/// the label changed this frame), the draw list and its submission. Target: under 1 ms on one core.
void GuiFrameWithScreenAndDialog(benchmark::State& state)
{
	Scene scene;
	// An untimed frame, which keeps first-frame work out of the result.
	scene.app.Step();
	int frame = 0;
	for (auto _ : state)
	{
		// The digit runs from 0 to 9 and starts again, so consecutive frames differ in text while
		// its length stays the same.
		scene.label->SetText("<color=#FFCC00FF>Item 7</color> <b>x" + std::to_string(frame++ % 10) + "</b>");
		scene.app.Step();
		scene.renderSystem.Finish();
	}
	// A plain counter holding the last frame's value, not a sum over the iterations.
	state.counters["quads"] = scene.runtime->Renderer()->LastQuadCount();
}
BENCHMARK(GuiFrameWithScreenAndDialog)->Unit(benchmark::kMicrosecond);

/// The same frame when nothing changed: no canvas is laid out, only the draw list and its submission.
void GuiFrameWithoutAChange(benchmark::State& state)
{
	Scene scene;
	scene.app.Step();
	for (auto _ : state)
	{
		scene.app.Step();
		scene.renderSystem.Finish();
	}
	state.counters["quads"] = scene.runtime->Renderer()->LastQuadCount();
}
BENCHMARK(GuiFrameWithoutAChange)->Unit(benchmark::kMicrosecond);

} // namespace
