// The client's start-up against the zarnok-backend program in maintenance, drawn by the OpenGL renderer: the
// request queue's result dialog is on screen.
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Files.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shell/core/ContainerHolder.h"
#include "shell/startup/AppInitializer.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/IGui.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace
{

using DependencyInjectionCore::ContainerHolder;
using platform::math::Color32;

// The window is 960 pixels wide for a canvas of 1920 units, so one pixel spans two units and a
// dialog of 960 units covers 480 pixels.
constexpr int Width = 960;
constexpr int Height = 540;
// Written to the file the backend is started with and copied into the client's directory, so both
// ends hold the same key.
constexpr const char* Key = "5f4dcc3b5aa765d61d8327deb882cf99";
constexpr Color32 BoxPanel{0x1E, 0x2A, 0x3A, 255};

// SetUp starts the backend process and prepares the client's files and registrations, but the
// client itself starts when a test adds AppInitializer to the scene. WaitForDialog then steps
// frames until the reply has opened a dialog, and an overlay renderer keeps the latest picture in
// shot.
class MaintenanceDialogScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	MaintenanceDialogScreenshotTest()
		: Fixture::GlRenderSystemTest({"zarnok maintenance test", Width, Height, false, true, false})
	{
	}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		// A skip raised in the base SetUp returns to this function instead of ending it, so the
		// rest has to be left out explicitly. TearDown still runs afterwards, with dir empty and
		// no backend.
		if (IsSkipped())
		{
			return;
		}
		// mkdtemp replaces the X characters in place, so it needs a writable string, and pattern
		// holds the real directory name afterwards.
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-maintenance-XXXXXX").string();
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
		const std::filesystem::path design = ZARNOK_DESIGN_DATA;
		const std::filesystem::path keyFile = dir / "auth.key";
		ASSERT_TRUE(platform::runtime::WriteAllText(keyFile, std::string(Key) + "\n"));
		chmod(keyFile.c_str(), 0600);
		std::filesystem::create_directories(dir / "client");
		std::filesystem::copy_file(keyFile, dir / "client" / "auth.key");
		// Port 0 lets the system pick a free port, so concurrent runs do not collide. The number
		// actually chosen is parsed from the first line the program prints.
		backend.emplace(ZARNOK_BACKEND_PROGRAM,
		                std::vector<std::string>{"--port", "0", "--data", (dir / "server").string(), "--auth-key-file",
		                                         keyFile.string(), "--design-data", design.string(), "--maintenance"},
		                true);
		ASSERT_TRUE(backend->Started());
		const uint16_t port = Fixture::ListeningPort(backend->ReadLine(60000));
		ASSERT_NE(port, 0);

		// The design data is copied because two of its files are written anew below, one of them
		// with this run's port; the source tree stays untouched.
		std::filesystem::copy(design, dir / "resources", std::filesystem::copy_options::recursive);
		ASSERT_TRUE(platform::runtime::WriteAllText(dir / "resources" / "Singleton" / "ZarnokConfig.json",
		                                            R"({"type": "ZarnokConfig", "UseLocalState": false,
	"DynamicURL": "http://127.0.0.1:)" + std::to_string(port) + R"("})"));
		// This device counts as measured: the benchmark's own frames stay out of the shot.
		ASSERT_TRUE(platform::runtime::WriteAllText(
			dir / "resources" / "Singleton" / "GPUBenchmarkResults.json",
			R"({"type": "GPUBenchmarkResults", "benchmarks": [{"gpu": ")" +
				platform::core::Application::Current().GraphicsDeviceName() + R"(", "result": 0}]})"));

		// Paths, preferences and resource root are set before the types are registered, and the
		// old container and the initializer's static state are dropped first, so the registrations
		// start from this test's files.
		platform::core::Application::Current().SetPersistentDataPath(dir / "client");
		platform::core::Preferences::SetCurrent(std::make_unique<platform::core::Preferences>(dir / "client" / "p.json"));
		platform::core::Resources::SetRoot(dir / "resources");
		ContainerHolder::SetContainer(nullptr);
		Zarnok::AppInitializer::ResetForTests();
		Zarnok::AppInitializer::RegisterTypes();
	}
	void TearDown() override
	{
		// Users go before what they use: the app before the executor and the container, and the
		// backend process after the client and its renderer are gone.
		app.reset(); // its components save their logs through the container's configuration
		SharedLogicCommand::SetCommandExecutor(nullptr);
		ContainerHolder::SetContainer(nullptr);
		Fixture::GlRenderSystemTest::TearDown();
		backend.reset();
		// A failed test keeps its directory so the files can be examined. An empty path means
		// SetUp never got as far as making one. The error_code overload keeps a failed deletion
		// from throwing.
		if (!dir.empty() && !HasFailure())
		{
			std::error_code error;
			std::filesystem::remove_all(dir, error);
		}
	}

	/// The open dialog once one shows, waiting in real time for the backend's reply; null after 10 s.
	Zarnok::UI::GenericRichMessageBoxScreen* WaitForDialog()
	{
		for (int frame = 0; frame < 1000; ++frame)
		{
			app->Step();
			// The GUI may not be resolvable during the first frames, so a null result just means
			// another round.
			if (const auto gui = ContainerHolder::Container().Resolve<Zarnok::UI::IGui>())
			{
				// The renderer is added once, on the first frame that has a GUI, and replaces shot
				// at each draw from then on.
				if (!shooting)
				{
					// Added after the screen manager's UI overlay, so the shot is read once the UI is drawn.
					system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
					                           { shot = Fixture::ReadScreen(*system); });
					shooting = true;
				}
				// The cast gives null both when no dialog is open and when the top one is of
				// another type; either way the wait goes on.
				if (auto* box = dynamic_cast<Zarnok::UI::GenericRichMessageBoxScreen*>(gui->TopDialog()))
				{
					return box;
				}
			}
			// The reply comes from another process, which needs real time rather than stepped
			// frames. 1000 rounds of 10 ms make up the 10 s limit.
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return nullptr;
	}

	platform::math::Rect PixelRect(const platform::core::SceneObject& object) const
	{
		return platform::ui::RectTransformUtility::PixelRect(*platform::ui::RectOf(object));
	}

	// Held by pointer so that TearDown can destroy the app before the container and the renderer.
	std::unique_ptr<platform::core::HeadlessApp> app = std::make_unique<platform::core::HeadlessApp>();
	std::filesystem::path dir;
	std::optional<Fixture::ChildProcess> backend;
	std::shared_ptr<platform::render::Texture2D> shot;
	bool shooting = false;
};

TEST_F(MaintenanceDialogScreenshotTest, TheMaintenanceReplyShowsTheBlockingResultDialog)
{
	platform::core::SceneObject::Create("Start").AddComponent<Zarnok::AppInitializer>();
	Zarnok::UI::GenericRichMessageBoxScreen* box = WaitForDialog();
	ASSERT_NE(box, nullptr) << "the result dialog of SERVER_MAINTENANCE";
	// These frames also refresh shot, so the checks below read the picture after the fade.
	app->StepFor(1.1); // the pop-up background's fade
	ASSERT_NE(shot, nullptr);
	// Saving is opt-in through a non-empty variable and happens before the layout and colour
	// checks, so the picture is available when one of them fails.
	if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0')
	{
		const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
		std::filesystem::create_directories(keep);
		std::ofstream(std::filesystem::path(keep) / "zarnok-maintenance-dialog.png", std::ios::binary)
			.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}

	const platform::core::Transform& root = box->GetTransform();
	EXPECT_EQ(root.Find("Caption")->Object().GetComponent<platform::ui::Text>()->GetText(), "Server maintenance");
	EXPECT_EQ(root.Find("Description")->Object().GetComponent<platform::ui::Text>()->GetText(),
	          "The server is being updated. Please come back a little later.");
	// With a 960-pixel window the expected width is 480 and the centre lies at x = 480, each
	// within one pixel.
	const platform::math::Rect rect = PixelRect(box->Object());
	EXPECT_NEAR(rect.width, Width / 2.0f, 1.0f) << "960 of 1920 canvas units";
	EXPECT_NEAR(rect.x + rect.width / 2.0f, Width / 2.0f, 1.0f) << "centred";
	// The sample lies 3% in from the left edge, about 14 of 480 pixels, and at half height, where
	// the plain panel is expected.
	Fixture::ExpectColor(shot->GetPixel(static_cast<int>(rect.x + rect.width * 0.03f),
	                                    static_cast<int>(rect.y + rect.height * 0.5f)),
	                     BoxPanel, "the box panel");
	int bright = 0;
	const platform::math::Rect caption = PixelRect(root.Find("Caption")->Object());
	for (int y = static_cast<int>(caption.y); y < static_cast<int>(caption.YMax()); ++y)
	{
		for (int x = static_cast<int>(caption.x); x < static_cast<int>(caption.XMax()); ++x)
		{
			const Color32 p = shot->GetPixel(x, y);
			// A pixel counts when its channels sum to more than 450. The panel colour sums to 30 +
			// 42 + 58 = 130, so the background adds nothing and the total reflects the light
			// glyphs.
			bright += p.r + p.g + p.b > 3 * 150;
		}
	}
	EXPECT_GT(bright, 100) << "the caption's glyphs";
}

} // namespace
