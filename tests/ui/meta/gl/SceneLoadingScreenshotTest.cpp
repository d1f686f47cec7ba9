#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "shared_logic/engine/ILocalization.h"
#include "shared_logic/engine/LocalizeText.h"
#include "shell/Container.h"
#include "shell/ContainerHolder.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "ui/framework/screens/FrameworkDocumentTypes.h"
#include "ui/framework/screens/GuiStartup.h"
#include "ui/framework/screens/ZarnokGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/SceneLoadingWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

constexpr int Width = 960;
constexpr int Height = 540;

constexpr Color32 Backdrop{0x10, 0x18, 0x22, 255};
constexpr Color32 BarTrack{0x2B, 0x3A, 0x4E, 255};
constexpr Color32 BarFill{0xE0, 0xA0, 0x30, 255};

/// The shipped English texts of the window.
class LoadingTexts final : public TavrikLib::Localization::ILocalization
{
public:
	const std::string& CurrentLocale() const override { return locale; }
	void SetCurrentLocale(std::string_view /*value*/) override {}
	platform::core::SystemLanguage CurrentLanguage() const override { return {}; }
	const std::vector<std::string>& Languages() const override { return languages; }
	std::string Get(std::string_view key) const override
	{
		const auto found = texts.find(std::string(key));
		return found != texts.end() ? found->second : std::string(key);
	}
	std::string Format(std::string_view key, std::span<const platform::runtime::FormatArg> /*args*/) const override
	{
		return Get(key);
	}

private:
	std::string locale = "en_US";
	std::vector<std::string> languages{"en_US"};
	std::map<std::string, std::string> texts{
		{"Loading/Title", "Loading"},
		{"Loading/Hint_1", "Extract before the timer runs out, or lose what you carry."},
		{"Loading/Hint_2", "Heavier armour slows you down: pack for the raid you plan."},
		{"Loading/Hint_3", "Break down loot you do not need for crafting materials."}};
};

class SceneLoadingScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	SceneLoadingScreenshotTest()
		: Fixture::GlRenderSystemTest({"zarnok loading test", Width, Height, false, true, false})
	{
	}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		if (IsSkipped())
		{
			return;
		}
		RegisterFrameworkTypes();
		SceneLoadingWindow::RegisterTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		const std::filesystem::path data = std::filesystem::path(source != nullptr ? source : ".") / "data";
		std::filesystem::copy(data / "Screens", scratch.Path() / "Screens");
		std::filesystem::copy(data / "Sprites", scratch.Path() / "Sprites");
		platform::core::Resources::SetRoot(scratch.Path());
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		DependencyInjectionCore::ContainerHolder::Container()
			.RegisterInstance<TavrikLib::Localization::ILocalization, LoadingTexts>(std::make_shared<LoadingTexts>());

		gui = &MakeGui();
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, gui), nullptr, nullptr);
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
	}
	void TearDown() override
	{
		if (gui != nullptr)
		{
			platform::core::EngineObject::DestroyNow(gui->Object());
			platform::core::EngineObject::DestroyNow(flow->Object());
		}
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		Fixture::GlRenderSystemTest::TearDown();
	}

	/// Writes the shot into ZARNOK_KEEP_SCREENSHOTS when that names a folder.
	void KeepShot(const char* name) const
	{
		const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
		if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0')
		{
			std::filesystem::create_directories(keep);
			std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
				.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
	}

	Rect RectOf(const SceneLoadingWindow& window, const char* path) const
	{
		return platform::ui::RectTransformUtility::PixelRect(
			*platform::ui::RectOf(window.GetTransform().Find(path)->Object()));
	}
	Color32 At(const Rect& rect, float fx, float fy) const
	{
		return shot->GetPixel(static_cast<int>(rect.x + rect.width * fx), static_cast<int>(rect.y + rect.height * fy));
	}
	/// Pixels of rect brighter than the backdrop by a clear margin (drawn glyphs).
	int BrightPixels(const Rect& rect) const
	{
		int count = 0;
		for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.YMax()); ++y)
		{
			for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.XMax()); ++x)
			{
				const Color32 p = shot->GetPixel(x, y);
				count += p.r + p.g + p.b > 3 * 120;
			}
		}
		return count;
	}

	std::unique_ptr<platform::core::HeadlessApp> app = std::make_unique<platform::core::HeadlessApp>();
	platform::core::ScratchDirectory scratch;
	ZarnokGui* gui = nullptr;
	FlowController* flow = nullptr;
	std::shared_ptr<platform::render::Texture2D> shot;
};

TEST_F(SceneLoadingScreenshotTest, TheWindowCoversTheScreenWithItsTitleHintAndAHalfFilledBar)
{
	auto* window = dynamic_cast<SceneLoadingWindow*>(flow->ShowSceneLoading(true));
	ASSERT_NE(window, nullptr);
	window->SetProgress(0.5f);
	app->Step();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-scene-loading.png");

	Fixture::ExpectColor(shot->GetPixel(10, 10), Backdrop, "the backdrop, at full alpha at once");
	const Rect bar = RectOf(*window, "Bar");
	EXPECT_NEAR(bar.width, 500.0f, 1.0f) << "1000 of 1920 canvas units";
	Fixture::ExpectColor(At(bar, 0.25f, 0.5f), BarFill, "the filled half");
	Fixture::ExpectColor(At(bar, 0.75f, 0.5f), BarTrack, "the empty half");
	const Rect fill = RectOf(*window, "Bar/Fill");
	EXPECT_NEAR(fill.width, bar.width / 2.0f, 1.0f);
	EXPECT_GT(BrightPixels(RectOf(*window, "Title")), 200) << "the localised title";
	EXPECT_GT(BrightPixels(RectOf(*window, "Hint")), 200) << "the hint";
	EXPECT_NE(window->HintKey().find("Loading/Hint_"), std::string::npos);

	window->SetProgress(1.0f);
	app->Step();
	Fixture::ExpectColor(At(bar, 0.95f, 0.5f), BarFill, "the full bar");
}

} // namespace
} // namespace Zarnok::UI
