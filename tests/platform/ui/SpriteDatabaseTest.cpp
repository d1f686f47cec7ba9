/*
 * Checks that sprite sheets described in JSON become atlases, and that the database finds sprites
 * by name across atlases, loose sprites and a default. The first test parses a sheet, inspects the
 * atlas, then hands it to a database and looks names up. The second feeds in faulty sheets and
 * expects no atlas, plus an error text that names the cause.
 */
#include "platform/ui/SpriteDatabase.h"

#include <gtest/gtest.h>

namespace platform::ui
{
namespace
{

// The second entry leaves out pivot, pixels per unit and border, so it exercises the optional
// fields.
constexpr const char* Sheet = R"({"sprites": [
    {"name": "soft", "rect": [0, 0, 64, 32], "pivot": [0.5, 0], "pixelsPerUnit": 50, "border": [4, 4, 4, 4]},
    {"name": "hard", "rect": [64, 0, 32, 32]}]})";

TEST(SpriteDatabase, SheetsAtlasesLooseSpritesAndDefault)
{
	std::string error;
	auto icons = SpriteAtlas::FromSheet("Icons", Sheet, "Sprites/Icons", error);
	ASSERT_TRUE(icons.has_value()) << error;
	EXPECT_EQ(icons->Count(), 2);
	const auto soft = icons->Find("soft");
	ASSERT_NE(soft, nullptr);
	EXPECT_EQ(soft->TextureName, "Sprites/Icons");
	EXPECT_FLOAT_EQ(soft->PixelsPerUnit, 50);
	EXPECT_FLOAT_EQ(soft->Pivot.y, 0);
	EXPECT_FLOAT_EQ(soft->Border.x, 4);
	EXPECT_FLOAT_EQ(icons->Find("hard")->PixelsPerUnit, 100); // default

	SpriteDatabase database;
	// The atlas is moved into the database, so checks on icons have to come before this line.
	database.AddAtlas(std::move(*icons));
	auto loose = std::make_shared<Sprite>();
	loose->Name = "soft"; // shadowed by the atlas
	loose->PixelRect = {0, 0, 10, 10};
	database.AddSprite(loose);
	auto lockIcon = std::make_shared<Sprite>();
	lockIcon->Name = "lock";
	database.AddSprite(lockIcon);
	// A width of 64 instead of 10 proves that the atlas entry won, even though the loose sprite
	// was added later.
	EXPECT_EQ(database.Find("soft")->PixelRect.width, 64);
	EXPECT_EQ(database.Find("lock"), lockIcon);
	// Has to run before the default is set: from then on an unknown name yields the default
	// instead of null.
	EXPECT_EQ(database.Find("missing"), nullptr);
	auto fallback = std::make_shared<Sprite>();
	database.SetDefaultSprite(fallback);
	EXPECT_EQ(database.Find("missing"), fallback);
	// Width over height of the atlas entry, 64 / 32.
	EXPECT_FLOAT_EQ(database.Aspect("soft"), 2.0f);
	EXPECT_FLOAT_EQ(database.Aspect("lock"), 1.0f); // empty rect
}

TEST(SpriteDatabase, BadSheetsAreRefusedWithReason)
{
	// Each row pairs a sheet with a fragment its error must contain. Rows differ from a valid
	// sheet in a single point where possible, so the fragment shows which check refused it. One
	// bad sprite refuses the whole sheet, as the last row does with a repeated name whose entries
	// are each valid alone.
	const std::pair<const char*, const char*> cases[] = {
		{"not json", "expected"},
		{R"({"sprite": []})", "expected"},
		{R"({"sprites": [{"rect": [0, 0, 1, 1]}]})", "without a name"},
		{R"({"sprites": [{"name": "", "rect": [0, 0, 1, 1]}]})", "without a name"},
		{R"({"sprites": [{"name": "a"}]})", "rect"},
		{R"({"sprites": [{"name": "a", "rect": [0, 0, -1, 1]}]})", "rect"},
		{R"({"sprites": [{"name": "a", "rect": [0, 0, "1", 1]}]})", "rect"},
		{R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1], "pixelsPerUnit": 0}]})", "pixelsPerUnit"},
		{R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1], "pivot": [1]}]})", "pivot"},
		{R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1], "border": 3}]})", "border"},
		{R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1]}, {"name": "a", "rect": [0, 0, 1, 1]}]})", "twice"},
	};
	for (const auto& [json, reason] : cases)
	{
		std::string error;
		EXPECT_FALSE(SpriteAtlas::FromSheet("Bad", json, "T", error).has_value()) << json;
		// Looks for the fragment anywhere in the message, so the wording around it may change
		// freely.
		EXPECT_NE(error.find(reason), std::string::npos) << json << " -> " << error;
	}
}

} // namespace
} // namespace platform::ui
