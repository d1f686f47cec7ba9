/*
 * Looks sprites up by name in a database filled by hand: an atlas sprite wins, then a loose sprite
 * under any letter case, then the default, which also logs a warning.
 */
#include "ui/framework/SpritesDatabase.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

std::shared_ptr<const platform::ui::Sprite> Loose(const char* name, const char* texture)
{
	auto sprite = std::make_shared<platform::ui::Sprite>();
	sprite->Name = name;
	sprite->TextureName = texture;
	return sprite;
}

TEST(SpritesDatabase, AtlasesComeFirstLooseSpritesMatchAnyCaseAndTheRestGetsTheDefault)
{
	platform::core::HeadlessApp app;
	SpritesDatabase sprites;
	std::string error;
	// Both the atlas and the loose list get a "coin". They differ in TextureName, which is how the
	// checks below tell which one was found.
	auto atlas = platform::ui::SpriteAtlas::FromSheet(
		"Icons", R"({"sprites": [{"name": "coin", "rect": [0, 0, 8, 8]}]})", "Sprites/Icons", error);
	ASSERT_TRUE(atlas) << error;
	sprites.AddAtlas(std::move(*atlas));
	sprites.AddSprite(Loose("coin", "Loose/Coin"));
	sprites.AddSprite(Loose("Icon_Gun", "Loose/Gun"));
	sprites.SetDefaultSprite(Loose("default", "Loose/Default"));

	EXPECT_EQ(sprites.GetSprite("coin")->TextureName, "Sprites/Icons") << "the atlas wins over the loose list";
	for (const char* name : {"Icon_Gun", "icon_gun", "ICON_GUN"})
	{
		ASSERT_NE(sprites.GetSprite(name), nullptr) << name;
		EXPECT_EQ(sprites.GetSprite(name)->TextureName, "Loose/Gun") << name;
		EXPECT_TRUE(sprites.Contains(name)) << name;
	}
	// Made only after the successful lookups, so the warning it finds belongs to the failed one.
	platform::core::LogCapture log;
	EXPECT_FALSE(sprites.Contains("Icon_Knife"));
	// The default keeps its own name when it stands in for another. Contains does not count it as
	// a match, so it is the way to tell a real sprite from the default.
	EXPECT_EQ(sprites.GetSprite("Icon_Knife")->Name, "default");
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "Can't find sprite with name: Icon_Knife"));
}

} // namespace
} // namespace Zarnok::UI
