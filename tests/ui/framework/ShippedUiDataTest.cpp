// The shipped screens, sprites and sounds fit together: what design data and templates name exists.
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UISystem.h"
#include "tests/fixtures/audio/ShippedSoundGroups.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/GenericStatusMessage.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/UiRuntime.h"
#include "ui/framework/ZarnokGui.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace Zarnok::UI
{
namespace
{

std::filesystem::path DataFolder()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

// A file that is absent or malformed makes parse throw, which fails the test that asked for it.
nlohmann::json ReadJson(const std::filesystem::path& file)
{
	std::ifstream stream(file);
	return nlohmann::json::parse(stream);
}

/// Every string value of a member named key, and every string of an array member named key, anywhere in value.
void Collect(const nlohmann::json& value, const std::string& key, std::set<std::string>& found)
{
	// Walks objects and arrays recursively; any other value ends the walk. With key "k", {"a":
	// [{"k": "x"}], "k": ["y", 3]} yields x and y, and the 3 is passed over.
	if (value.is_object())
	{
		for (const auto& [name, member] : value.items())
		{
			if (name == key && member.is_string())
			{
				found.insert(member.get<std::string>());
			}
			else if (name == key && member.is_array())
			{
				// Strings directly in the array count; the array is not searched any deeper.
				for (const nlohmann::json& item : member)
				{
					if (item.is_string())
					{
						found.insert(item.get<std::string>());
					}
				}
			}
			else
			{
				// Also reached by a member that has the right name but is neither a string nor an
				// array, so an object called key is searched like any other.
				Collect(member, key, found);
			}
		}
	}
	else if (value.is_array())
	{
		for (const nlohmann::json& item : value)
		{
			Collect(item, key, found);
		}
	}
}

// Reads the .json files directly in folder, not those in subfolders. The set merges names that
// several files share, so each is checked once.
std::set<std::string> CollectInFolder(const std::filesystem::path& folder, const std::string& key)
{
	std::set<std::string> found;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
	{
		if (entry.path().extension() == ".json")
		{
			Collect(ReadJson(entry.path()), key, found);
		}
	}
	return found;
}

// Holds just the data root and an app. Most tests here compare files and need no GUI, so the one
// that opens screens builds its own.
class ShippedUiDataTest : public ::testing::Test
{
protected:
	ShippedUiDataTest() { platform::core::Resources::SetRoot(DataFolder()); }
	~ShippedUiDataTest() override { platform::core::Resources::SetRoot(previousRoot); }

	std::filesystem::path previousRoot = platform::core::Resources::Root();
	platform::core::HeadlessApp app;
};

TEST_F(ShippedUiDataTest, EveryIconNameOfTheDefinitionsAndEveryInlineSpriteHasASprite)
{
	SpritesDatabase sprites;
	EXPECT_FALSE(sprites.LoadAtlases().empty());
	std::set<std::string> names = CollectInFolder(DataFolder() / "Definitions", "IconName");
	// A definition may carry an empty icon name, which asks for no sprite.
	names.erase("");
	// Guards against a hollow pass: if the key or the folder changed, few or no names would be
	// found and the loop below would have nothing to fail on.
	ASSERT_GT(names.size(), 20u) << "the definitions name their icons";
	// These names are not collected from the definitions' IconName members, so they are listed by
	// hand.
	for (const char* inlineSprite : {"soft", "hard", "weight", "charge", "checkmark", "lock", "radiation"})
	{
		names.insert(inlineSprite);
	}
	for (const std::string& name : names)
	{
		EXPECT_TRUE(sprites.Contains(name)) << "no sprite " << name << " (run tools/make_sprites.py)";
	}
}

TEST_F(ShippedUiDataTest, EverySoundTheScreensPlayIsAGroupWhoseFilesExist)
{
	const std::set<std::string> played = CollectInFolder(DataFolder() / "Screens", "enableSound");
	// With no names collected the loop would pass without checking anything, so an empty set fails
	// here.
	ASSERT_FALSE(played.empty()) << "the message box plays its cue";
	const std::set<std::string> known = Zarnok::Testing::ShippedSoundGroups(UiRuntime::SoundGroups);
	for (const std::string& name : played)
	{
		EXPECT_TRUE(known.contains(name)) << "no sound group " << name;
	}
}

TEST_F(ShippedUiDataTest, EveryTextKeyAScreenTemplateShowsHasAnEnglishText)
{
	std::set<std::string> keys = CollectInFolder(DataFolder() / "Screens", "_key");
	// Templates name keys in two ways, as a single "_key" and as a "hintKeys" array; both go into
	// one set.
	const std::set<std::string> hints = CollectInFolder(DataFolder() / "Screens", "hintKeys");
	keys.insert(hints.begin(), hints.end());
	ASSERT_FALSE(keys.empty()) << "the screen templates show localised texts";
	std::set<std::string> english;
	for (const nlohmann::json& row : ReadJson(DataFolder() / "Localization" / "Localization.json"))
	{
		// A text that is absent, null or empty does not count as English. The order matters: row
		// is const, and indexing a const object with a key it lacks is undefined, so contains
		// comes first.
		if (row.contains("en_US") && row["en_US"].is_string() && !row["en_US"].get<std::string>().empty())
		{
			english.insert(row["Id"].get<std::string>());
		}
	}
	for (const std::string& key : keys)
	{
		EXPECT_TRUE(english.contains(key)) << "no English text for " << key;
	}
}

TEST_F(ShippedUiDataTest, EveryShippedScreenTemplateOpensWithoutErrors)
{
	platform::core::Application::Current().SetScreenSize(1920, 1080);
	// Templates name their components by type, so the types are registered before a screen is
	// loaded.
	RegisterFrameworkTypes();
	platform::ui::UISystem ui;
	auto& gui = platform::core::SceneObject::CreatePersistent("ZarnokGui").AddComponent<ZarnokGui>();
	// Starts after the manager is built, so the counts below cover only the opening of the screens
	// and the frame that follows.
	platform::core::LogCapture log;
	EXPECT_NE(gui.Show<GenericRichMessageBoxScreen>("GenericRichMessageBoxScreen", GuiScreenType::Dialog, false),
	          nullptr);
	EXPECT_NE(gui.Show<GenericStatusMessage>(GuiScreenType::ConnectionStatusOverlay, false), nullptr);
	// Some components do their set-up in their first frame, so one is run before the log is
	// counted.
	app.Step();
	EXPECT_EQ(log.Count(platform::core::LogLevel::Error), 0u);
	EXPECT_EQ(log.Count(platform::core::LogLevel::Warning), 0u);
}

} // namespace
} // namespace Zarnok::UI
