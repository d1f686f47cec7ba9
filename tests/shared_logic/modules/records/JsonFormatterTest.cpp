/*
 * Checks the JSON form of records: objects with the member names as keys, written in key order and
 * read back by name. Sample::Entry has a member for each kind of value, including one with its own
 * converter. Indented and Read are the two directions used by the tests, and the output of one is
 * also fed to the other. The JsonDocument tests cover the parser beneath, which refuses malformed
 * text before a formatter sees it.
 */
#include "shared_logic/modules/records/JsonFormatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sample
{

/// Writes its member as the text "<n>" and reads it back, to show the per-member converter hook.
struct QuotedNumber
{
	static void WriteJson(Wire::JsonNode node, const int32_t& value)
	{
		std::string text = "<";
		text += std::to_string(value);
		text += '>';
		node.SetString(text);
	}
	static void ReadJson(Wire::JsonView view, int32_t& value)
	{
		const std::string_view text = view.AsString();
		// Drops the first and last character: "<12>" has four, so substr(1, 2) leaves "12".
		value = std::stoi(std::string(text.substr(1, text.size() - 2)));
	}
};

// The last two defaults are not zero, so a default that was kept differs from a value that was
// reset.
struct Entry
{
	int32_t Id = 0;
	std::optional<std::string> Name;
	std::optional<std::vector<uint8_t>> Data;
	std::vector<float> Weights;
	platform::runtime::OrderedMap<std::string, bool> Flags;
	int32_t Quoted = 7;
	int64_t Untouched = 99;
};
ZARNOK_WIRE_RECORD(Entry, ZARNOK_WIRE_KEY(1, Id), ZARNOK_WIRE_KEY(2, Name), ZARNOK_WIRE_KEY(3, Data),
                   ZARNOK_WIRE_KEY(4, Weights), ZARNOK_WIRE_KEY(5, Flags),
                   ZARNOK_WIRE_KEY_JSON(6, Quoted, QuotedNumber), ZARNOK_WIRE_KEY(7, Untouched));

} // namespace Sample

namespace
{

std::string Indented(const Sample::Entry& entry)
{
	Wire::JsonDocument document;
	Wire::JsonFormatter<Sample::Entry>::Write(document.Root(), entry);
	return document.DumpIndented();
}

// Reads into a new Entry, so members missing from the text show their defaults.
Sample::Entry Read(std::string_view text)
{
	const Wire::JsonDocument document = Wire::JsonDocument::Parse(text);
	Sample::Entry entry;
	Wire::JsonFormatter<Sample::Entry>::Read(document.View(), entry);
	return entry;
}

TEST(JsonFormatter, RecordsAreObjectsNamedByMemberInKeyOrder)
{
	Sample::Entry entry;
	entry.Id = -3;
	entry.Data = std::vector<uint8_t>{0x90, 0x01};
	entry.Weights = {0.1f, 2.0f};
	entry.Flags.Set("b", true);
	entry.Flags.Set("a", false);
	// The bytes 90 01 appear as base64. The float 0.1 is written in its short form, without the
	// digits a widening to double would add, and 2.0 keeps its fraction. Flags stay in the order
	// they were set, b before a.
	EXPECT_EQ(Indented(entry), "{\n"
	                           "  \"Id\": -3,\n"
	                           "  \"Name\": null,\n"
	                           "  \"Data\": \"kAE=\",\n"
	                           "  \"Weights\": [\n"
	                           "    0.1,\n"
	                           "    2.0\n"
	                           "  ],\n"
	                           "  \"Flags\": {\n"
	                           "    \"b\": true,\n"
	                           "    \"a\": false\n"
	                           "  },\n"
	                           "  \"Quoted\": \"<7>\",\n"
	                           "  \"Untouched\": 99\n"
	                           "}");
}

TEST(JsonFormatter, ReadingKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes)
{
	const Sample::Entry entry = Read(
		R"({"$type":"S.Entry, Shared","Id":5,"Data":"kAE=","Extra":[1,{"x":2}],"Flags":{"z":true,"y":false},"Quoted":"<12>"})");
	EXPECT_EQ(entry.Id, 5);
	EXPECT_FALSE(entry.Name.has_value());
	EXPECT_EQ(entry.Data, (std::vector<uint8_t>{0x90, 0x01}));
	EXPECT_EQ(entry.Quoted, 12);
	EXPECT_EQ(entry.Untouched, 99);
	ASSERT_EQ(entry.Flags.Count(), 2u);
	EXPECT_EQ(entry.Flags.EntryAt(0).Key(), "z");

	Sample::Entry roundTrip = entry;
	roundTrip.Name = "n";
	const Sample::Entry back = Read(Indented(roundTrip));
	EXPECT_EQ(back.Name, "n");
	EXPECT_EQ(back.Data, roundTrip.Data);
	EXPECT_EQ(back.Flags.EntryAt(1).Key(), "y");
}

TEST(JsonFormatter, ValuesOfTheWrongShapeAreErrors)
{
	// Values are not converted: a number in quotes fails, as does 2147483648, one above the
	// int32_t maximum. Null suits an optional member such as Name, but not a plain list.
	const char* const texts[] = {
		R"([1, 2])",
		R"({"Id": "5"})",
		R"({"Id": 2147483648})",
		R"({"Id": 1.5})",
		R"({"Data": "not base64!"})",
		R"({"Data": [1, 2]})",
		R"({"Weights": null})",
		R"({"Flags": []})",
		R"({"Name": 3})",
	};
	for (const char* text : texts)
	{
		EXPECT_THROW(Read(text), Wire::JsonError) << text;
	}
}

TEST(JsonDocument, ParsingIsStrict)
{
	// Repeated names on the outer and on an inner level, text after the end, an unfinished object,
	// no text, and a byte that cannot occur in UTF-8.
	const char* const texts[] = {
		R"({"Id": 1, "Id": 2})", R"({"a": {"b": 1, "b": 2}})", R"({"Id": 1} trailing)", R"({"Id": )", "",
		"{\"Name\": \"\xff\"}",
	};
	for (const char* text : texts)
	{
		EXPECT_THROW(Wire::JsonDocument::Parse(text), Wire::JsonError) << text;
	}
	// Same names in different objects are fine.
	EXPECT_NO_THROW(Wire::JsonDocument::Parse(R"({"a": {"b": 1}, "c": {"b": 2}})"));
}

TEST(JsonDocument, NestingIsBounded)
{
	const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
	// The limit itself is still allowed; one level more is an error.
	EXPECT_NO_THROW(Wire::JsonDocument::Parse(nested(Wire::JsonDocument::MaxDepth)));
	EXPECT_THROW(Wire::JsonDocument::Parse(nested(Wire::JsonDocument::MaxDepth + 1)), Wire::JsonError);
	// Very deep input has to end in the same error and must not exhaust the stack.
	EXPECT_THROW(Wire::JsonDocument::Parse(nested(100000)), Wire::JsonError);
}

} // namespace
