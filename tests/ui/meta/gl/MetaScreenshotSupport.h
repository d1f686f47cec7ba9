/*
 * Draws screens through OpenGL and hands a test the resulting picture to sample. SetUp copies the
 * screen documents and sprites into a scratch folder, makes that the resource root, registers the
 * localisation table, then builds the gui and the flow controller. An overlay renderer reads the
 * screen back into the shared picture while a frame is drawn, so a test shows a screen, steps the
 * app, and then samples pixels inside rects looked up by transform path. The scene objects are
 * destroyed before the base fixture tears down the rendering.
 */
#pragma once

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

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zarnok::UI::testing
{

/// Texts from a table; a missing key is its own text.
class TableTexts final : public TavrikLib::Localization::ILocalization
{
public:
	explicit TableTexts(std::map<std::string, std::string> table) : texts(std::move(table)) {}

	const std::string& CurrentLocale() const override { return locale; }
	void SetCurrentLocale(std::string_view /*value*/) override {}
	platform::core::SystemLanguage CurrentLanguage() const override { return {}; }
	const std::vector<std::string>& Languages() const override { return languages; }
	std::string Get(std::string_view key) const override
	{
		const auto found = texts.find(std::string(key));
		return found != texts.end() ? found->second : std::string(key);
	}
	// The arguments are dropped, so a text with placeholders comes back with them unfilled.
	std::string Format(std::string_view key, std::span<const platform::runtime::FormatArg> /*args*/) const override
	{
		return Get(key);
	}

private:
	std::string locale = "en_US";
	std::vector<std::string> languages{"en_US"};
	std::map<std::string, std::string> texts;
};

/// A window drawn by the OpenGL renderer with the shipped screens and sprites, a ZarnokGui and a flow controller;
/// every frame's picture lands in `shot`. Skips without a display (run it under Xvfb).
class MetaScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	// Expected sizes in the tests depend on this width: on a canvas 1920 units wide one unit is
	// half a pixel, so 1000 units come to 500 pixels. Fixed sample points depend on it too.
	static constexpr int Width = 960;
	static constexpr int Height = 540;

	explicit MetaScreenshotTest(std::map<std::string, std::string> texts)
		: Fixture::GlRenderSystemTest({"zarnok screen test", Width, Height, false, true, false})
		, localization(std::make_shared<TableTexts>(std::move(texts)))
	{
	}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		// A skip in the base SetUp returns from that function alone, so it has to be checked here
		// before anything uses the render system.
		if (IsSkipped())
		{
			return;
		}
		RegisterFrameworkTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		// Without the variable, data is looked up below the current working directory.
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		const std::filesystem::path data = std::filesystem::path(source != nullptr ? source : ".") / "data";
		// Without the recursive option this copies the files directly inside the folder and leaves
		// out subfolders. A missing source folder throws and fails the test.
		std::filesystem::copy(data / "Screens", scratch.Path() / "Screens");
		std::filesystem::copy(data / "Sprites", scratch.Path() / "Sprites");
		platform::core::Resources::SetRoot(scratch.Path());
		// The holder is global, so the old container is dropped before the table is registered,
		// and nothing carries over from an earlier test.
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		DependencyInjectionCore::ContainerHolder::Container()
			.RegisterInstance<TavrikLib::Localization::ILocalization, TableTexts>(localization);

		gui = &MakeGui();
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		// An aliasing pointer with an empty owner: it points at the gui but never deletes it. The
		// gui belongs to its scene object, which TearDown destroys.
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, gui), nullptr, nullptr);
		// Until a first frame has been drawn the picture stays null, and each later frame replaces
		// it, so a test must step the app before sampling.
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
	}
	void TearDown() override
	{
		// After a skip both pointers are still null; the flow controller is created right after
		// the gui, so one check covers the two.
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
		// Needs a drawn frame, since the picture is used without a null check.
		const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
		if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0')
		{
			std::filesystem::create_directories(keep);
			std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
				.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
	}

	/// The screen pixels of the rect at path below screen.
	static platform::math::Rect RectOf(const platform::core::Component& screen, const char* path)
	{
		// The path must name an existing child with a rect, as the results are used unchecked.
		return platform::ui::RectTransformUtility::PixelRect(
			*platform::ui::RectOf(screen.GetTransform().Find(path)->Object()));
	}
	// The fractions run from the rect's x and y corner: in a rect at x 230 and 500 wide, fx 0.25
	// reads column 355. A fraction of 1 lands just past the rect.
	platform::math::Color32 At(const platform::math::Rect& rect, float fx, float fy) const
	{
		return shot->GetPixel(static_cast<int>(rect.x + rect.width * fx), static_cast<int>(rect.y + rect.height * fy));
	}
	/// Pixels of rect brighter than mid grey by a clear margin (drawn glyphs).
	int BrightPixels(const platform::math::Rect& rect) const
	{
		int count = 0;
		for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.YMax()); ++y)
		{
			for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.XMax()); ++x)
			{
				const platform::math::Color32 p = shot->GetPixel(x, y);
				// A pixel counts when its channels add up to more than 360, an average above 120.
				// An orange of 224, 160 and 48 adds up to 432 and counts as well, so the rect
				// should have a dark background.
				count += p.r + p.g + p.b > 3 * 120;
			}
		}
		return count;
	}

	// Declared first among the members, so it is destroyed after the scratch folder and the last
	// picture.
	std::unique_ptr<platform::core::HeadlessApp> app = std::make_unique<platform::core::HeadlessApp>();
	platform::core::ScratchDirectory scratch;
	std::shared_ptr<TableTexts> localization;
	ZarnokGui* gui = nullptr;
	FlowController* flow = nullptr;
	std::shared_ptr<platform::render::Texture2D> shot;
};

} // namespace Zarnok::UI::testing
