/*
 * Loads textures from files in a scratch folder while frames are stepped by hand. The preloader
 * fills a cache file by file over several frames; an image loader takes its texture from that
 * cache when it is there and reads the file itself otherwise. Loaders made by the fixture are
 * inactive and start work when their object is switched on. They all add to the same loadedEvents
 * counter, so its value is a running total for the test.
 */
#include "ui/framework/textures/RawImageLoader.h"
#include "ui/framework/textures/TexturePreloader.h"

#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "tests/platform/core/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color;

/// A resource root whose packaged files are "a.png" and "b.png" (the shipped icon sheet) and "broken.png".
class TextureLoadersTest : public ::testing::Test
{
protected:
	TextureLoadersTest()
	{
		// Without ZARNOK_SOURCE_DIR the path is relative to the working directory, which must then
		// be the folder that holds data. copy_file throws when it cannot find the sheet.
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		const std::filesystem::path sheet =
			std::filesystem::path(source != nullptr ? source : ".") / "data" / "Sprites" / "Icons.png";
		const std::filesystem::path packaged = scratch.Path() / "packaged";
		std::filesystem::create_directories(packaged);
		std::filesystem::copy_file(sheet, packaged / "a.png");
		// The same picture under two names is enough, because the cache is looked up by name.
		std::filesystem::copy_file(sheet, packaged / "b.png");
		// The name ends in .png but the content is text, so this file opens and then fails in
		// decoding, unlike a missing one.
		platform::core::ScratchDirectory::WriteFile(packaged / "broken.png", "not a picture");
		platform::core::Resources::SetRoot(scratch.Path());
	}

	TexturePreloader& MakePreloader(std::vector<std::string> names)
	{
		// The object is active, so the component wakes inside AddComponent, before it has any
		// names. They still arrive in time because reading starts with the first step.
		auto& preloader = platform::core::SceneObject::Create("Preloader").AddComponent<TexturePreloader>();
		preloader.assetNames = std::move(names);
		return preloader;
	}

	/// An inactive object with a raw image and a loader of name; activate it to wake the loader.
	RawImageLoader& MakeLoader(const std::string& name)
	{
		platform::core::SceneObject& object = platform::core::SceneObject::Create("Picture");
		// Switched off before the components are added, so that the loader cannot wake while its
		// assetName is still empty and nobody listens to its event.
		object.SetActive(false);
		object.AddComponent<platform::ui::RawImage>();
		auto& loader = object.AddComponent<RawImageLoader>();
		loader.assetName = name;
		loader.OnImageLoaded.AddCallable([this] { ++loadedEvents; });
		return loader;
	}

	// Members are destroyed in reverse order, so the folder outlives the app that reads from it.
	platform::core::ScratchDirectory scratch;
	platform::core::HeadlessApp app;
	platform::core::LogCapture log;
	int loadedEvents = 0;
};

TEST_F(TextureLoadersTest, ThePreloaderReadsItsFilesOneAfterAnotherAndSkipsBadOnes)
{
	// Three names must fail in different ways: no such file, a path that leaves the packaged
	// folder, and a file that is no picture. "b.png" comes last, so finding it proves that a
	// failure does not end the run.
	TexturePreloader& preloader = MakePreloader({"a.png", "missing.png", "../a.png", "broken.png", "b.png"});
	EXPECT_EQ(TexturePreloader::Instance(), &preloader);
	app.Step(); // start: the first read waits a frame
	EXPECT_TRUE(preloader.TexturesCache().empty());
	for (int frame = 0; frame < 12; ++frame)
	{
		app.Step();
	}
	ASSERT_EQ(preloader.TexturesCache().size(), 2u);
	ASSERT_NE(preloader.GetTexture("a.png"), nullptr);
	EXPECT_GT(preloader.GetTexture("a.png")->Width(), 1);
	EXPECT_NE(preloader.GetTexture("b.png"), nullptr);
	EXPECT_EQ(preloader.GetTexture("missing.png"), nullptr);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "missing.png"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "refused packaged file name"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "broken.png is not a readable PNG"));

	// A second preload keeps what is cached and reads only what is new.
	const auto first = preloader.GetTexture("a.png");
	preloader.assetNames.push_back("c.png");
	std::filesystem::copy_file(scratch.Path() / "packaged" / "a.png", scratch.Path() / "packaged" / "c.png");
	preloader.Preload();
	for (int frame = 0; frame < 12; ++frame)
	{
		app.Step();
	}
	EXPECT_EQ(preloader.GetTexture("a.png"), first);
	EXPECT_NE(preloader.GetTexture("c.png"), nullptr);
	// These are a.png, b.png and c.png. The bad names are still in the list and add no entry.
	EXPECT_EQ(preloader.TexturesCache().size(), 3u);

	platform::core::EngineObject::DestroyNow(preloader.Object());
	EXPECT_EQ(TexturePreloader::Instance(), nullptr);
}

TEST_F(TextureLoadersTest, ARawImageLoadsItselfBeforeThePreloaderIsDoneAndFromItsCacheAfter)
{
	TexturePreloader& preloader = MakePreloader({"a.png"});
	RawImageLoader& early = MakeLoader("a.png");
	early.Object().SetActive(true);
	// No frame has run yet, so the cache is empty and the loader has to read the file itself.
	EXPECT_EQ(early.Image()->Texture(), nullptr);
	EXPECT_EQ(early.Image()->GetColor(), Color::Black()) << "tinted while waiting";
	for (int frame = 0; frame < 4; ++frame)
	{
		app.Step();
	}
	ASSERT_NE(early.Image()->Texture(), nullptr);
	EXPECT_EQ(early.Image()->GetColor(), Color::White());
	EXPECT_EQ(loadedEvents, 1);
	ASSERT_NE(preloader.GetTexture("a.png"), nullptr);

	RawImageLoader& late = MakeLoader("a.png");
	// No step lies between this call and the checks: a cached texture must be set, and the event
	// raised, within SetActive.
	late.Object().SetActive(true);
	EXPECT_EQ(late.Image()->Texture(), preloader.GetTexture("a.png")) << "from the cache, at once";
	EXPECT_EQ(late.Image()->GetColor(), Color::White());
	EXPECT_EQ(loadedEvents, 2);

	// A texture it shows already is kept on the next enable.
	late.Object().SetActive(false);
	late.Object().SetActive(true);
	EXPECT_EQ(loadedEvents, 2);
}

TEST_F(TextureLoadersTest, AFileThatCannotBeReadLeavesTheImageWaiting)
{
	RawImageLoader& loader = MakeLoader("missing.png");
	loader.isUseDefaultColor = true;
	loader.Object().SetActive(true);
	for (int frame = 0; frame < 4; ++frame)
	{
		app.Step();
	}
	EXPECT_EQ(loader.Image()->Texture(), nullptr);
	EXPECT_EQ(loader.Image()->GetColor(), Color::Black());
	// A failed read raises no loaded event, so a listener must not count on hearing one.
	EXPECT_EQ(loadedEvents, 0);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "missing.png"));
}

} // namespace
} // namespace Zarnok::UI
