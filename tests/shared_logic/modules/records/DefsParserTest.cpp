/*
 * Checks how pages of design data, JSON arrays of row objects, are read into records. Cells may
 * hold a real JSON value or its text as typed into a table, and each field type has its own rules
 * for empty, padded and malformed cells. Most tests send one cell through ParseOne and look at the
 * resulting Row; failures are expected as DefsFormatError. The last tests cover whole pages: rows
 * are appended to the target, and a page with an error adds none.
 */
#include "shared_logic/modules/records/DefsParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using TavrikLib::ServerShared::DefsFormatError;
using TavrikLib::ServerShared::DefsParser;

// Two values are negative and declared first, so that declaration order, signed order and unsigned
// order can be told apart.
enum class ModuleSlot : int32_t
{
	ANY = -2,
	NONE = -1,
	Muzzle = 0,
	Stability = 1,
	Magazine = 2,
	Scope = 3,
};
ZARNOK_DESCRIBE_ENUM(ModuleSlot, ANY, NONE, Muzzle, Stability, Magazine, Scope);

// Has no values, so an empty cell finds no first value to fall back on.
enum class Empty : int32_t
{
};
constexpr auto DescribeEnum(Empty)
{
	return platform::runtime::EnumList<Empty, 0>{{}, {}, {}, false};
}

// One field for each kind of cell. Slot starts as NONE, which differs from the Muzzle that an
// empty cell gives, so a missing member and an empty one stay distinguishable.
struct Row
{
	std::string Id;
	int32_t Count = 0;
	float Scale = 0.0f;
	bool Flag = false;
	ModuleSlot Slot = ModuleSlot::NONE;
	std::vector<std::string> Tags;
	std::vector<int32_t> Numbers;
	std::vector<float> Weights;
};
ZARNOK_WIRE_RECORD(Row, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Count), ZARNOK_WIRE_KEY(2, Scale),
                   ZARNOK_WIRE_KEY(3, Flag), ZARNOK_WIRE_KEY(4, Slot), ZARNOK_WIRE_KEY(5, Tags),
                   ZARNOK_WIRE_KEY(6, Numbers), ZARNOK_WIRE_KEY(7, Weights));

struct EmptyEnumRow
{
	Empty Value{};
};
ZARNOK_WIRE_RECORD(EmptyEnumRow, ZARNOK_WIRE_KEY(0, Value));

// Wraps the members in a page with a single row. If the row count is wrong, the expectation is
// recorded and a default Row is returned, since front() of an empty vector is undefined.
Row ParseOne(const std::string& members)
{
	std::vector<Row> rows;
	DefsParser::PopulateObject("[{" + members + "}]", rows);
	EXPECT_EQ(rows.size(), 1u);
	return rows.empty() ? Row{} : rows.front();
}

// The cell is raw JSON, so a text cell carries its own quotes. No expected value means that the
// parser must throw.
struct IntCase
{
	const char* cell;
	std::optional<int32_t> expected;
};

class IntCellTest : public testing::TestWithParam<IntCase>
{
};

TEST_P(IntCellTest, ReadsOrFails)
{
	const IntCase& c = GetParam();
	const std::string members = std::string("\"Count\": ") + c.cell;
	if (c.expected)
	{
		EXPECT_EQ(ParseOne(members).Count, *c.expected) << c.cell;
	}
	else
	{
		std::vector<Row> rows;
		EXPECT_THROW(DefsParser::PopulateObject("[{" + members + "}]", rows), DefsFormatError) << c.cell;
	}
}

// Empty text reads as 0, but text of blanks alone is an error, even though blanks around a number
// are dropped. 2147483647 is the largest int32_t and one more fails instead of wrapping. Fractions
// are refused both as number and as text, never rounded.
INSTANTIATE_TEST_SUITE_P(DefsParser, IntCellTest,
                         testing::Values(IntCase{"\"\"", 0}, IntCase{"\"  42 \"", 42}, IntCase{"\"-7\"", -7},
                                         IntCase{"\"+8\"", 8}, IntCase{"3", 3}, IntCase{"\"2147483647\"", 2147483647},
                                         IntCase{"1.5", std::nullopt}, IntCase{"\"1.5\"", std::nullopt},
                                         IntCase{"\"12abc\"", std::nullopt}, IntCase{"\"   \"", std::nullopt},
                                         IntCase{"\"2147483648\"", std::nullopt}, IntCase{"\"1 000\"", std::nullopt},
                                         IntCase{"\"+-1\"", std::nullopt}, IntCase{"null", std::nullopt},
                                         IntCase{"true", std::nullopt}, IntCase{"[1]", std::nullopt}));

struct FloatCase
{
	const char* cell;
	std::optional<float> expected;
};

class FloatCellTest : public testing::TestWithParam<FloatCase>
{
};

TEST_P(FloatCellTest, ReadsOrFails)
{
	const FloatCase& c = GetParam();
	const std::string members = std::string("\"Scale\": ") + c.cell;
	if (c.expected)
	{
		EXPECT_FLOAT_EQ(ParseOne(members).Scale, *c.expected) << c.cell;
	}
	else
	{
		std::vector<Row> rows;
		EXPECT_THROW(DefsParser::PopulateObject("[{" + members + "}]", rows), DefsFormatError) << c.cell;
	}
}

// A single comma works as the decimal point, so "2,5" is 2.5, but it is not a thousands separator:
// "1,234.5" fails. "1e999" is beyond the range of float and is an error, not infinity.
INSTANTIATE_TEST_SUITE_P(DefsParser, FloatCellTest,
                         testing::Values(FloatCase{"\"\"", 0.0f}, FloatCase{"\"2,5\"", 2.5f},
                                         FloatCase{"\"2.5\"", 2.5f}, FloatCase{"2.5", 2.5f},
                                         FloatCase{"\"0,25\"", 0.25f}, FloatCase{"7", 7.0f},
                                         FloatCase{"\"-1e2\"", -100.0f}, FloatCase{"\" 3 \"", 3.0f},
                                         FloatCase{"\"1,234.5\"", std::nullopt}, FloatCase{"\"abc\"", std::nullopt},
                                         FloatCase{"\"1e\"", std::nullopt}, FloatCase{"\"inf\"", std::nullopt},
                                         FloatCase{"\"1e999\"", std::nullopt}, FloatCase{"null", std::nullopt}));

TEST(DefsParser, EnumCellsTakeNamesNumbersAndTheUnsignedFirstValueWhenEmpty)
{
	// Empty text takes the first value in unsigned order: Muzzle with 0, although ANY is declared
	// first.
	EXPECT_EQ(ParseOne("\"Slot\": \"\"").Slot, ModuleSlot::Muzzle);
	EXPECT_EQ(ParseOne("\"Slot\": \"Scope\"").Slot, ModuleSlot::Scope);
	EXPECT_EQ(ParseOne("\"Slot\": \"3\"").Slot, ModuleSlot::Scope);
	EXPECT_EQ(ParseOne("\"Slot\": 2").Slot, ModuleSlot::Magazine);
	EXPECT_EQ(ParseOne("\"Slot\": \"-2\"").Slot, ModuleSlot::ANY);
	std::vector<Row> rows;
	// Names must match in case, and null is not treated like empty text.
	EXPECT_THROW(DefsParser::PopulateObject(R"([{"Slot": "scope"}])", rows), DefsFormatError);
	EXPECT_THROW(DefsParser::PopulateObject(R"([{"Slot": null}])", rows), DefsFormatError);
	std::vector<EmptyEnumRow> emptyRows;
	EXPECT_THROW(DefsParser::PopulateObject(R"([{"Value": ""}])", emptyRows), DefsFormatError);
}

// As unsigned 32-bit numbers, -2 is 4294967294 and -1 is 4294967295, so ANY and NONE come after
// Scope with 3.
TEST(DefsParser, EnumValuesAreOrderedAsUnsignedNumbers)
{
	using Values = TavrikLib::ServerShared::EnumValues<ModuleSlot>;
	ASSERT_EQ(Values::Count(), 6u);
	const std::vector<ModuleSlot> expected = {ModuleSlot::Muzzle, ModuleSlot::Stability, ModuleSlot::Magazine,
	                                          ModuleSlot::Scope,  ModuleSlot::ANY,       ModuleSlot::NONE};
	EXPECT_EQ(std::vector<ModuleSlot>(Values::Values().begin(), Values::Values().end()), expected);
}

TEST(DefsParser, StringCellsTakeTheTextOfAnyValue)
{
	EXPECT_EQ(ParseOne("\"Id\": null").Id, "");
	EXPECT_EQ(ParseOne("\"Id\": 12").Id, "12");
	// The text of a boolean starts with a capital letter, unlike its JSON spelling.
	EXPECT_EQ(ParseOne("\"Id\": true").Id, "True");
	// Blanks are part of the text here, whereas number and boolean cells drop them.
	EXPECT_EQ(ParseOne("\"Id\": \" a b \"").Id, " a b ");
}

TEST(DefsParser, BoolCellsTakeBooleansAndTheirText)
{
	EXPECT_TRUE(ParseOne("\"Flag\": true").Flag);
	// Case and surrounding blanks do not matter, but words other than true and false are refused,
	// as "yes" below shows.
	EXPECT_TRUE(ParseOne("\"Flag\": \" TRUE \"").Flag);
	EXPECT_FALSE(ParseOne("\"Flag\": \"false\"").Flag);
	EXPECT_FALSE(ParseOne("\"Flag\": \"\"").Flag);
	std::vector<Row> rows;
	EXPECT_THROW(DefsParser::PopulateObject(R"([{"Flag": "yes"}])", rows), DefsFormatError);
}

TEST(DefsParser, ArrayCellsTakeArraysOrTheirJsonText)
{
	EXPECT_EQ(ParseOne("\"Numbers\": [1, 2, 3]").Numbers, (std::vector<int32_t>{1, 2, 3}));
	EXPECT_EQ(ParseOne("\"Numbers\": \"[1, 2, 3]\"").Numbers, (std::vector<int32_t>{1, 2, 3}));
	EXPECT_TRUE(ParseOne("\"Numbers\": \"\"").Numbers.empty());
	EXPECT_TRUE(ParseOne("\"Numbers\": null").Numbers.empty());
	EXPECT_EQ(ParseOne(R"("Tags": "[\"a\", \"B\"]")").Tags, (std::vector<std::string>{"a", "B"}));
	// Each element follows the rules of a single cell, so a decimal comma works inside an array
	// too.
	EXPECT_EQ(ParseOne("\"Weights\": [\"0,5\", 2]").Weights, (std::vector<float>{0.5f, 2.0f}));
	// A bare number, a list without brackets, text that holds a quoted text (only one layer is
	// unwrapped), an object, and an array where a number is due.
	for (const char* bad : {"5", "\"1,2\"", "\"\\\"[1]\\\"\"", "{}", "[[1]]"})
	{
		std::vector<Row> rows;
		EXPECT_THROW(DefsParser::PopulateObject(std::string("[{\"Numbers\": ") + bad + "}]", rows), DefsFormatError)
			<< bad;
	}
}

TEST(DefsParser, PagesAppendRowsInOrderAndIgnoreUnknownMembers)
{
	// The target already holds a row, to show that a page adds to it and does not replace it.
	std::vector<Row> rows(1);
	rows[0].Id = "kept";
	DefsParser::PopulateObject(R"([{"Id": "a", "Count": "1", "Unknown": [1]}, {"Id": "b"}])", rows);
	ASSERT_EQ(rows.size(), 3u);
	EXPECT_EQ(rows[1].Id, "a");
	EXPECT_EQ(rows[1].Count, 1);
	EXPECT_EQ(rows[2].Id, "b");
	EXPECT_EQ(rows[2].Slot, ModuleSlot::NONE) << "a missing member keeps the field's default";
	DefsParser::PopulateObject("[]", rows);
	EXPECT_EQ(rows.size(), 3u);
}

TEST(DefsParser, ABadPageFailsWholeNamingRowAndMemberAndLeavesTheTargetUnchanged)
{
	std::vector<Row> rows(1);
	rows[0].Id = "kept";
	try
	{
		// Row "a" is valid and comes first, yet it must not reach the target either: the size
		// stays 1 below.
		DefsParser::PopulateObject(R"([{"Id": "a"}, {"Id": "b", "Count": "x"}])", rows);
		FAIL() << "expected a format error";
	}
	catch (const DefsFormatError& error)
	{
		// Rows are counted from 0, so the second row is row 1.
		EXPECT_NE(std::string(error.what()).find("row 1, member Count"), std::string::npos) << error.what();
	}
	ASSERT_EQ(rows.size(), 1u);
	// No text, an unfinished object, an object instead of the array, a row that is no object, and
	// text after the end of the page.
	for (const char* page : {"", "{", "{}", "[1]", R"([{"Id": "a"}] x)"})
	{
		EXPECT_THROW(DefsParser::PopulateObject(page, rows), DefsFormatError) << page;
	}
	EXPECT_EQ(rows.size(), 1u);
}

} // namespace
