/*
 * Checks that Wire::SameValue answers exactly what comparing two encoded records would answer,
 * whichever argument comes first. The first test builds one filled record twice, lets a table
 * entry edit one copy and holds the result against Wire::Encode of both. The second passes bare
 * floating-point values, where == and a bit comparison disagree.
 */
#include "shared_logic/modules/records/SameValue.h"

#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{

struct Entry
{
	std::optional<std::string> Name;
	int32_t Count = 0;
};
ZARNOK_WIRE_RECORD(Entry, ZARNOK_WIRE_KEY(0, Name), ZARNOK_WIRE_KEY(1, Count));

enum class Hue : int32_t
{
	Red,
	Blue,
};

struct Sample
{
	int64_t Number = 0;
	bool Flag = false;
	Hue Colour = Hue::Red;
	float Ratio = 0.0f;
	double Weight = 0.0;
	std::string Text;
	std::vector<uint8_t> Bytes;
	std::optional<std::vector<Entry>> Entries;
	platform::runtime::OrderedMap<std::string, int32_t> Counts;
};
ZARNOK_WIRE_RECORD(Sample, ZARNOK_WIRE_KEY(0, Number), ZARNOK_WIRE_KEY(1, Flag), ZARNOK_WIRE_KEY(2, Colour),
                   ZARNOK_WIRE_KEY(3, Ratio), ZARNOK_WIRE_KEY(4, Weight), ZARNOK_WIRE_KEY(5, Text),
                   ZARNOK_WIRE_KEY(6, Bytes), ZARNOK_WIRE_KEY(7, Entries), ZARNOK_WIRE_KEY(8, Counts));

// Every call builds a separate record, so an edit to one never reaches the other. Bytes, Entries
// and the key "y" must stay filled, because cases call back() and At("y") on them.
Sample Base()
{
	Sample sample;
	sample.Number = 7;
	sample.Ratio = 0.5f;
	// Zero so that the -0.0 case changes only the sign bit, which == would not notice.
	sample.Weight = 0.0;
	sample.Text = "text";
	sample.Bytes = {1, 2, 3};
	sample.Entries = std::vector<Entry>{{"a", 1}, {std::nullopt, 2}};
	sample.Counts.Add("x", 1);
	sample.Counts.Add("y", 2);
	return sample;
}

struct Case
{
	const char* Change;
	std::function<void(Sample&)> Apply;
};

/// Every kind of change a command can make, each compared against the form both values are written in.
TEST(SameValue, AgreesWithTheWrittenFormForEveryKindOfChange)
{
	const std::vector<Case> cases = {
		{"nothing", [](Sample&) {}},
		{"integer", [](Sample& s) { s.Number = 8; }},
		{"bool", [](Sample& s) { s.Flag = true; }},
		{"enum", [](Sample& s) { s.Colour = Hue::Blue; }},
		{"float", [](Sample& s) { s.Ratio = 0.25f; }},
		{"negative zero", [](Sample& s) { s.Weight = -0.0; }},
		{"string", [](Sample& s) { s.Text += "!"; }},
		{"bytes", [](Sample& s) { s.Bytes.back() = 4; }},
		{"byte appended", [](Sample& s) { s.Bytes.push_back(0); }},
		{"list emptied", [](Sample& s) { s.Entries->clear(); }},
		{"list to null", [](Sample& s) { s.Entries.reset(); }},
		{"element member", [](Sample& s) { s.Entries->back().Count = 3; }},
		{"element optional", [](Sample& s) { s.Entries->back().Name = ""; }},
		{"element appended", [](Sample& s) { s.Entries->push_back({}); }},
		{"map value", [](Sample& s) { s.Counts.At("y") = 3; }},
		{"map key added", [](Sample& s) { s.Counts.Add("z", 0); }},
		{"map order", [](Sample& s)
		 {
			 // The pairs stay x=1 and y=2; only their order can change, from x, y to y, x.
			 s.Counts.Remove("x");
			 s.Counts.Add("x", 1);
		 }},
	};
	for (const Case& testCase : cases)
	{
		const Sample base = Base();
		Sample changed = Base();
		testCase.Apply(changed);
		// No answer is written in the table: the encoded forms decide it, so a new case needs just
		// a name and an edit.
		EXPECT_EQ(Wire::SameValue(base, changed), Wire::Encode(base) == Wire::Encode(changed)) << testCase.Change;
		EXPECT_EQ(Wire::SameValue(changed, base), Wire::SameValue(base, changed)) << testCase.Change;
	}
}

TEST(SameValue, FloatsCompareBitForBit)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// NaN is unequal to itself under ==, yet its bits match, so it counts as the same; 0.0 and
	// -0.0 are the reverse.
	EXPECT_TRUE(Wire::SameValue(nan, nan));
	EXPECT_FALSE(Wire::SameValue(0.0f, -0.0f));
	EXPECT_FALSE(Wire::SameValue(0.0, -0.0));
	EXPECT_FALSE(Wire::SameValue(nan, -nan));
	EXPECT_TRUE(Wire::SameValue(1.5, 1.5));
}

} // namespace
