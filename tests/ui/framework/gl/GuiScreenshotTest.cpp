/*
 * Draws the GUI through the OpenGL fixture and checks the pixels of a message box over a full
 * screen. Set-up builds a resource folder from the shipped screens and sprites plus one sample
 * screen, makes the GUI, and adds a callback that copies each drawn frame into shot. The test then
 * shows something, steps app and samples shot. The places to sample mostly come from the layout
 * rectangles of the box's own parts.
 */
#include "platform/core/DocumentTypes.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/GuiStartup.h"
#include "ui/framework/UiRuntime.h"
#include "ui/framework/ZarnokGui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;

constexpr int Width = 960;
constexpr int Height = 540;

/// The full screen under the dialog: a bright backdrop with a band of panels.
class SampleScreen final : public platform::core::Component
{
};

// The component type must be the name registered in SetUp, or Show would find no SampleScreen in
// the template.
constexpr const char* SampleScreenTemplate = R"({"objects": [{"name": "SampleScreen",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "SampleScreen"}, {"type": "Image", "color": "#4A8FD0FF"}],
  "children": [
    {"name": "Band", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 200]},
     "components": [{"type": "Image", "color": "#E8C040FF"}]},
    {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 160]},
     "components": [{"type": "Text", "text": "Main menu", "fontSize": 96, "alignment": 4, "color": "#FFFFFFFF"}]}]}]})";

// The image colour of the template above, #4A8FD0FF, as bytes; the two must change together. The
// other three colours are those of the shipped message box.
constexpr Color32 Backdrop{0x4A, 0x8F, 0xD0, 255};
constexpr Color32 BoxPanel{0x1E, 0x2A, 0x3A, 255};
constexpr Color32 ButtonA{0x2F, 0x9E, 0x5B, 255};
constexpr Color32 ButtonB{0xB5, 0x47, 0x3A, 255};

class GuiScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	GuiScreenshotTest() : Fixture::GlRenderSystemTest({"zarnok gui test", Width, Height, false, true, false}) {}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		// A skip in the base set-up returns only from the base method, so without this check the
		// rest would run with no render system.
		if (IsSkipped())
		{
			return;
		}
		// SetUp runs for each test, but the types are registered for the whole process. The static
		// runs the lambda once.
		static const bool registered = []
		{
			RegisterFrameworkTypes();
			platform::core::DocumentTypes::RegisterComponent<SampleScreen>("SampleScreen", "Zarnok.UI.SampleScreen");
			return true;
		}();
		(void)registered;
		// The shipped box template and sprites, beside a sample screen of this test.
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		const std::filesystem::path data = std::filesystem::path(source != nullptr ? source : ".") / "data";
		// Without the recursive option, copy takes the files directly in the folder and leaves out
		// those in subfolders.
		std::filesystem::copy(data / "Screens", scratch.Path() / "Screens");
		std::filesystem::copy(data / "Sprites", scratch.Path() / "Sprites");
		platform::core::ScratchDirectory::WriteFile(scratch.Path() / "Screens" / "SampleScreen.json",
		                                            SampleScreenTemplate);
		// Set before the GUI is made, so that what it loads comes from the scratch folder.
		platform::core::Resources::SetRoot(scratch.Path());
		GenericRichMessageBoxScreen::DefaultTemplateOverride = "GenericRichMessageBoxScreen";

		gui = &MakeGui();
		runtime = gui->Object().GetComponent<UiRuntime>();
		// Reads the screen after the UI drew and before the frame is presented.
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
	}
	void TearDown() override
	{
		// The override is static and would otherwise carry over into later tests of the same
		// process.
		GenericRichMessageBoxScreen::DefaultTemplateOverride.clear();
		// TearDown also runs after a skipped set-up, and then gui is still null.
		if (gui != nullptr)
		{
			platform::core::EngineObject::DestroyNow(gui->Object());
		}
		Fixture::GlRenderSystemTest::TearDown();
	}

	/// Writes the shot as PNG into ZARNOK_KEEP_SCREENSHOTS when that names a folder; checks it encodes.
	void SaveShot(const char* name) const
	{
		const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
		// A failed assertion here leaves SaveShot only: the caller goes on, but the test counts as
		// failed.
		ASSERT_TRUE(platform::render::Texture2D::FromPng(bytes));
		// An empty value counts as unset, since it names no folder.
		if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0')
		{
			std::filesystem::create_directories(keep);
			std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
				.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
	}

	platform::math::Rect PixelRect(const platform::core::SceneObject& object) const
	{
		return platform::ui::RectTransformUtility::PixelRect(*platform::ui::RectOf(object));
	}
	// fx and fy are fractions of the rectangle. For x 240 and width 480, an fx of 0.03 gives
	// 254.4, cut to pixel 254. A fraction of 1 lands just past the edge.
	Color32 At(const platform::math::Rect& rect, float fx, float fy) const
	{
		return shot->GetPixel(static_cast<int>(rect.x + rect.width * fx), static_cast<int>(rect.y + rect.height * fy));
	}
	// Counts the pixels whose red, green and blue each lie within tolerance of color; alpha is
	// ignored. Each comparison adds 0 or 1.
	int CountNear(const platform::math::Rect& rect, Color32 color, int tolerance) const
	{
		int count = 0;
		for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.YMax()); ++y)
		{
			for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.XMax()); ++x)
			{
				const Color32 p = shot->GetPixel(x, y);
				count += std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
				         std::abs(p.b - color.b) <= tolerance;
			}
		}
		return count;
	}

	/// Made before the render system, which hooks into its engine.
	std::unique_ptr<platform::core::HeadlessApp> app = std::make_unique<platform::core::HeadlessApp>();
	platform::core::ScratchDirectory scratch;
	UiRuntime* runtime = nullptr;
	ZarnokGui* gui = nullptr;
	// Null until the first frame is drawn, then replaced with every frame, so step app before
	// reading it.
	std::shared_ptr<platform::render::Texture2D> shot;
};

TEST_F(GuiScreenshotTest, ADialogOverAScreenIsDrawnAboveTheDimmedScreen)
{
	ASSERT_NE(runtime->DefaultFont(), nullptr) << "fonts-dejavu-core is installed";
	ASSERT_NE(gui->Show<SampleScreen>(), nullptr);
	app->Step();
	ASSERT_NE(shot, nullptr);
	// Left of the centred box, and between the band at one edge and the title at the other, so
	// this pixel shows plain backdrop.
	const Color32 before = shot->GetPixel(40, 300);
	Fixture::ExpectColor(before, Backdrop, "the screen alone");

	GenericMessageBoxDef def;
	def.Caption = "Connection lost";
	def.Description = "The server does not answer. Try again?";
	def.Icon = "icon_supply_aidkit";
	def.ButtonALabel = "Retry";
	def.ButtonBLabel = "Quit";
	auto* box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(def));
	ASSERT_NE(box, nullptr);
	app->StepFor(1.1); // the background's whole fade
	ASSERT_NE(shot, nullptr);
	SaveShot("zarnok-gui-dialog.png");

	const platform::math::Rect boxRect = PixelRect(box->Object());
	EXPECT_NEAR(boxRect.width, Width / 2.0f, 1.0f) << "960 of 1920 canvas units";
	Fixture::ExpectColor(At(boxRect, 0.03f, 0.5f), BoxPanel, "the box panel");
	const platform::core::Transform& root = box->GetTransform();
	// Close to the left edge, to miss the label, which is counted separately below.
	Fixture::ExpectColor(At(PixelRect(root.Find("Buttons/ButtonA")->Object()), 0.05f, 0.5f), ButtonA, "button A");
	Fixture::ExpectColor(At(PixelRect(root.Find("Buttons/ButtonB")->Object()), 0.05f, 0.5f), ButtonB, "button B");
	// Text is checked by counting pixels near its colour, because a single point could fall
	// between the strokes of the letters.
	EXPECT_GT(CountNear(PixelRect(root.Find("Caption")->Object()), {0xFF, 0xD6, 0x6B, 255}, 10), 100) << "caption";
	EXPECT_GT(CountNear(PixelRect(root.Find("Buttons/ButtonA")->Object()), {255, 255, 255, 255}, 10), 50)
		<< "label of button A";
	// The wide tolerance takes red from 180 up, with green and blue from 20 to 100.
	EXPECT_GT(CountNear(PixelRect(root.Find("Icon")->Object()), {220, 60, 60, 255}, 40), 100)
		<< "the aid-kit icon from the sprite atlas";

	// Beside the box the screen is still drawn, dimmed by the background (black at 80%).
	const Color32 after = shot->GetPixel(40, 300);
	// The backdrop sums to 74 + 143 + 208 = 425, so the limit is 141. Black at 80% leaves about a
	// fifth, 85.
	EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) / 3) << "darker under the background";
	EXPECT_GT(after.b, 0) << "the screen beneath still shows";
}

} // namespace
} // namespace Zarnok::UI
