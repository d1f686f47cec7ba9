/*
 * Checks how declared records map to MessagePack arrays and back: a key is an element's position,
 * and positions without a member hold nil. The encode tests compare exact bytes, and the decode
 * tests cover shorter, longer, null and damaged input. Elements missing from the array are read as
 * zero or null instead of the declared defaults, and surplus ones are skipped. A failed decode
 * reports a status and leaves the target as it was. Whether nil is accepted depends on the
 * declared type and on whether it stands alone or inside a container.
 */
#include "shared_logic/modules/records/RecordLayout.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sample
{

enum class Slot : int32_t
{
	Any = -2,
	First = 0,
	Backpack = 3,
};

// A byte-sized enum still uses the normal integer forms, so 200 is written as cc c8 and not as one
// raw byte.
enum class DayState : uint8_t
{
	Locked = 0,
	Claimed = 200,
};

/// A value record (never nil), as the item data of the shared logic.
struct Item
{
	std::optional<std::string> ItemId;
	int32_t Count = 0;
};
ZARNOK_WIRE_RECORD(Item, ZARNOK_WIRE_KEY(0, ItemId), ZARNOK_WIRE_KEY(1, Count));
// Without this line a nil list element would be read as a zeroed record, as happens for Note,
// instead of failing.
ZARNOK_WIRE_VALUE_RECORD(Item);

/// A reference record (null allowed) whose default differs from its zero value.
struct Note
{
	std::optional<std::string> text;
	int32_t priority = 7;
};
// Deliberately not marked as a value record, so that nil inside a list or map is accepted for it.
ZARNOK_WIRE_RECORD(Note, ZARNOK_WIRE_KEY(0, text), ZARNOK_WIRE_KEY(1, priority));

/// A command-like record: key 0 reserved, a gap at key 3, nested values after it.
struct Equip
{
	std::optional<std::string> allocatedId;
	Slot slotType = Slot::First;
	std::optional<std::vector<Item>> items;
	std::optional<Item> extra;
	DayState day = DayState::Locked;
	std::vector<int64_t> stamps;
	platform::runtime::OrderedMap<std::string, int32_t> counts;
};
// Keys 0 and 3 are left out. They still take up elements 0 and 3, so the array has nine elements
// for seven members.
ZARNOK_WIRE_RECORD(Equip, ZARNOK_WIRE_KEY(1, allocatedId), ZARNOK_WIRE_KEY(2, slotType), ZARNOK_WIRE_KEY(4, items),
                   ZARNOK_WIRE_KEY(5, extra), ZARNOK_WIRE_KEY(6, day), ZARNOK_WIRE_KEY(7, stamps),
                   ZARNOK_WIRE_KEY(8, counts));

struct NoArguments
{
};
ZARNOK_WIRE_RECORD(NoArguments);

/// A record whose highest key is 15: sixteen elements need the array 16 header.
struct Wide
{
	bool first = false;
	int32_t last = 0;
};
ZARNOK_WIRE_RECORD(Wide, ZARNOK_WIRE_KEY(0, first), ZARNOK_WIRE_KEY(15, last));

/// A record with a default that differs from the zero value of its member.
struct WithDefault
{
	// The default is an empty list and not null, which makes a default that was kept
	// distinguishable from a member that was zeroed.
	std::optional<std::vector<int32_t>> values = std::vector<int32_t>{};
	int32_t rating = -1;
};
ZARNOK_WIRE_RECORD(WithDefault, ZARNOK_WIRE_KEY(0, values), ZARNOK_WIRE_KEY(1, rating));

// Stands in the namespace of Item so that argument-dependent lookup finds it when the tests
// compare whole vectors and optionals of items.
bool operator==(const Item& a, const Item& b)
{
	return a.ItemId == b.ItemId && a.Count == b.Count;
}

} // namespace Sample

namespace
{

using Bytes = std::vector<uint8_t>;
using Wire::ReadStatus;

template <class T>
T DecodeOk(const Bytes& bytes)
{
	T value{};
	const Wire::DecodeResult result = Wire::Decode(bytes, value);
	EXPECT_TRUE(result.Ok()) << result.Message();
	return value;
}

// For inputs expected to fail: only the status is returned and the decoded value is dropped.
template <class T>
ReadStatus DecodeStatus(const Bytes& bytes)
{
	T value{};
	return Wire::Decode(bytes, value).Status;
}

TEST(RecordFormatter, WritesKeysInOrderWithNilForKeysWithoutAMember)
{
	// `items` and `extra` stay null and are written as nil, the same byte as the gap at key 3.
	// Empty `stamps` and `counts` are not optional and are written as 90 and 80.
	Sample::Equip equip;
	equip.allocatedId = "12";
	equip.slotType = Sample::Slot::Backpack;
	// 99: nine elements; key 0 and key 3 nil; items nil; extra nil; day 0; stamps []; counts {}.
	EXPECT_EQ(Wire::Encode(equip), (Bytes{0x99, 0xc0, 0xa2, 0x31, 0x32, 0x03, 0xc0, 0xc0, 0xc0, 0x00, 0x90, 0x80}));
}

TEST(RecordFormatter, NestedValuesEnumsAndMapsInInsertionOrder)
{
	Sample::Equip equip;
	equip.slotType = Sample::Slot::Any;
	equip.items = std::vector<Sample::Item>{{"a", 2}, {std::nullopt, -1}};
	// The count 300 is beyond one byte and becomes cd 01 2c.
	equip.extra = Sample::Item{"b", 300};
	equip.day = Sample::DayState::Claimed;
	equip.stamps = {638400000000000000};
	// "z" goes in before "a", so sorted output would differ from the expected bytes.
	equip.counts.Set("z", 1);
	equip.counts.Set("a", 2);
	const Bytes expected = {
		0x99, 0xc0, 0xc0, 0xfe, 0xc0,                               // keys 0..3: nil, nil id, ANY -2, gap
		0x92, 0x92, 0xa1, 0x61, 0x02, 0x92, 0xc0, 0xff,             // items
		0x92, 0xa1, 0x62, 0xcd, 0x01, 0x2c,                         // extra
		0xcc, 0xc8,                                                 // byte enum 200
		0x91, 0xcf, 0x08, 0xdc, 0x0d, 0x6a, 0xe8, 0x9c, 0x00, 0x00, // stamps
		0x82, 0xa1, 0x7a, 0x01, 0xa1, 0x61, 0x02,                   // counts in insertion order
	};
	const Bytes bytes = Wire::Encode(equip);
	EXPECT_EQ(bytes, expected);

	const Sample::Equip back = DecodeOk<Sample::Equip>(bytes);
	EXPECT_FALSE(back.allocatedId.has_value());
	EXPECT_EQ(back.slotType, Sample::Slot::Any);
	EXPECT_EQ(back.items, equip.items);
	EXPECT_EQ(back.extra, equip.extra);
	EXPECT_EQ(back.day, Sample::DayState::Claimed);
	EXPECT_EQ(back.stamps, equip.stamps);
	// Checked before the entries are accessed by index.
	ASSERT_EQ(back.counts.Count(), 2u);
	EXPECT_EQ(back.counts.EntryAt(0).Key(), "z");
	EXPECT_EQ(back.counts.EntryAt(1).Key(), "a");
	// Encoding the decoded record again must reproduce the bytes, which also covers differences
	// that the member checks above would miss.
	EXPECT_EQ(Wire::Encode(back), bytes);
}

TEST(RecordFormatter, RecordsWithoutMembersAndWithSixteenElements)
{
	EXPECT_EQ(Wire::Encode(Sample::NoArguments{}), Bytes{0x90});
	const Bytes wide = Wire::Encode(Sample::Wide{true, 9});
	// Three header bytes and sixteen elements of one byte each: true, fourteen nils for keys 1 to
	// 14, and 9.
	ASSERT_EQ(wide.size(), 3u + 16u);
	EXPECT_EQ(Bytes(wide.begin(), wide.begin() + 4), (Bytes{0xdc, 0x00, 0x10, 0xc3}));
	EXPECT_EQ(Bytes(wide.begin() + 4, wide.end() - 1), Bytes(14, 0xc0));
	EXPECT_EQ(wide.back(), 0x09);
	const Sample::Wide back = DecodeOk<Sample::Wide>(wide);
	EXPECT_TRUE(back.first);
	EXPECT_EQ(back.last, 9);
}

TEST(RecordFormatter, ReadersSkipUnknownAndExtraElementsAndZeroMissingOnes)
{
	struct Case
	{
		const char* name;
		Bytes bytes;
		std::optional<std::string> itemId;
		int32_t count;
	};
	// The second row adds two unknown elements, an array holding an empty array and an empty map,
	// and a one-byte bin. Each must be skipped as a whole, because skipping only its header would
	// leave the reader inside it. Rows with fewer elements leave the remaining members null or
	// zero.
	const Case cases[] = {
		{"exact", {0x92, 0xa1, 0x78, 0x05}, "x", 5},
		{"newer writer: extra nested elements", {0x94, 0xa1, 0x78, 0x05, 0x92, 0x90, 0x80, 0xc4, 0x01, 0x00}, "x", 5},
		{"older writer: fewer elements", {0x91, 0xa1, 0x78}, "x", 0},
		{"empty array", {0x90}, std::nullopt, 0},
		{"nil string member", {0x92, 0xc0, 0x05}, std::nullopt, 5},
		{"array 16 header", {0xdc, 0x00, 0x02, 0xa1, 0x78, 0x05}, "x", 5},
	};
	for (const Case& testCase : cases)
	{
		const Sample::Item item = DecodeOk<Sample::Item>(testCase.bytes);
		EXPECT_EQ(item.ItemId, testCase.itemId) << testCase.name;
		EXPECT_EQ(item.Count, testCase.count) << testCase.name;
	}
	Sample::NoArguments none;
	// A record without members still has to consume all three elements, 1 + 2 + 2 bytes after the
	// header, so that a value following it would be read from the right place.
	EXPECT_EQ(Wire::Decode(Bytes{0x93, 0x01, 0xa1, 0x61, 0x91, 0x90}, none).Consumed, 6u);
}

TEST(RecordFormatter, MissingElementsReadAsZeroNotAsTheDefaults)
{
	const Sample::WithDefault fresh;
	EXPECT_TRUE(fresh.values.has_value());
	// The input is an empty array, so both members are missing. The list becomes null and the
	// rating 0, where a new object would have an empty list and -1.
	const Sample::WithDefault read = DecodeOk<Sample::WithDefault>(Bytes{0x90});
	EXPECT_FALSE(read.values.has_value());
	EXPECT_EQ(read.rating, 0);
	// Here both elements are present: nil makes the list null, and ff is a real -1 that only
	// happens to equal the default.
	const Sample::WithDefault explicitNil = DecodeOk<Sample::WithDefault>(Bytes{0x92, 0xc0, 0xff});
	EXPECT_FALSE(explicitNil.values.has_value());
	EXPECT_EQ(explicitNil.rating, -1);
	// A null list and an empty list write and read back differently.
	EXPECT_EQ(Wire::Encode(read), (Bytes{0x92, 0xc0, 0x00}));
	EXPECT_EQ(Wire::Encode(fresh), (Bytes{0x92, 0x90, 0xff}));
	EXPECT_TRUE(DecodeOk<Sample::WithDefault>(Bytes{0x92, 0x90, 0xff}).values.has_value());
}

TEST(RecordFormatter, NilIsNullOnlyWhereTheTypeIsOptional)
{
	// For an optional record, nil means no record and 90 means a record that is present but has no
	// elements.
	EXPECT_FALSE(DecodeOk<std::optional<Sample::NoArguments>>(Bytes{0xc0}).has_value());
	EXPECT_TRUE(DecodeOk<std::optional<Sample::NoArguments>>(Bytes{0x90}).has_value());
	EXPECT_EQ(DecodeStatus<Sample::Item>(Bytes{0xc0}), ReadStatus::NilForValueType);
	// The exact wording is pinned, so changing the message breaks this test and the one that
	// repeats the check.
	EXPECT_EQ(Wire::ReadStatusText(ReadStatus::NilForValueType), "typecode is null, struct not supported");
	// Both inputs put nil where a plain number or enum stands. That is an error and does not count
	// as zero, unlike an element that is missing altogether.
	EXPECT_EQ(DecodeStatus<Sample::Item>(Bytes{0x92, 0xa1, 0x78, 0xc0}), ReadStatus::UnexpectedType);
	EXPECT_EQ(DecodeStatus<Sample::Equip>(Bytes{0x93, 0xc0, 0xc0, 0xc0}), ReadStatus::UnexpectedType);
}

// Covers containers whose elements are declared without std::optional. The null is accepted but
// cannot be kept: a nil string becomes empty, the same as a0, and a nil record becomes a zeroed
// one.
TEST(RecordFormatter, NilInsideListsAndMapsIsTheNullOfStringsAndReferenceRecords)
{
	EXPECT_EQ(DecodeOk<std::vector<std::string>>(Bytes{0x93, 0xa1, 'a', 0xc0, 0xa0}),
	          (std::vector<std::string>{"a", "", ""}));
	const auto notes = DecodeOk<std::vector<Sample::Note>>(Bytes{0x92, 0xc0, 0x92, 0xa1, 'x', 0x02});
	ASSERT_EQ(notes.size(), 2u);
	EXPECT_FALSE(notes[0].text.has_value());
	EXPECT_EQ(notes[0].priority, 0); // the null record has every member at zero, not at its defaults
	EXPECT_EQ(notes[1].text, "x");
	EXPECT_EQ(notes[1].priority, 2);
	const auto byName = DecodeOk<platform::runtime::OrderedMap<std::string, std::string>>(
		Bytes{0x82, 0xa1, 'k', 0xc0, 0xa1, 'm', 0xa1, 'v'});
	ASSERT_EQ(byName.Count(), 2u);
	EXPECT_EQ(byName.At("k"), "");
	EXPECT_EQ(byName.At("m"), "v");

	// Value records, numbers and nil in place of the list itself keep failing.
	EXPECT_EQ(DecodeStatus<std::vector<Sample::Item>>(Bytes{0x91, 0xc0}), ReadStatus::NilForValueType);
	EXPECT_EQ(DecodeStatus<std::vector<int32_t>>(Bytes{0x92, 0x01, 0xc0}), ReadStatus::UnexpectedType);
	// Nil is tolerated for elements only. A list or a string that is itself the decoded value
	// still rejects it.
	EXPECT_EQ(DecodeStatus<std::vector<std::string>>(Bytes{0xc0}), ReadStatus::UnexpectedType);
	EXPECT_EQ(DecodeStatus<std::string>(Bytes{0xc0}), ReadStatus::UnexpectedType);
}

/// Decodes `bytes` as a T, checks that it is the one element (or value) the table expects null, and encodes it again.
template <class T>
Bytes ReencodedWithNullAt(const Bytes& bytes, size_t nullIndex)
{
	const T value = DecodeOk<T>(bytes);
	// The branch is chosen at compile time by whether the type has EntryAt, so one helper serves
	// both maps and vectors.
	if constexpr (requires { value.EntryAt(nullIndex); })
	{
		EXPECT_FALSE(value.EntryAt(nullIndex).Value().has_value());
	}
	else
	{
		EXPECT_FALSE(value.at(nullIndex).has_value());
	}
	return Wire::Encode(value);
}

// Unlike plain elements, optional ones keep null apart from empty or zero, so the decoded
// container can be written back byte for byte.
TEST(RecordFormatter, NilElementsDeclaredOptionalStayNullAndAreWrittenBackAsNil)
{
	using Notes = platform::runtime::OrderedMap<std::string, std::optional<Sample::Note>>;
	using States = platform::runtime::OrderedMap<std::string, std::optional<Bytes>>;
	struct Case
	{
		const char* name;
		// Each entry points to the helper instantiated for its own container type, which lets one
		// table and one loop cover four different types.
		Bytes (*reencoded)(const Bytes&, size_t);
		size_t nullIndex;
		Bytes bytes;
	};
	const Case cases[] = {
		// ["a", nil, ""]
		{"list of strings",
	     &ReencodedWithNullAt<std::vector<std::optional<std::string>>>,
	     1,
	     {0x93, 0xa1, 'a', 0xc0, 0xa0}},
		// [nil, ["x", 2]]
		{"list of records",
	     &ReencodedWithNullAt<std::vector<std::optional<Sample::Note>>>,
	     0,
	     {0x92, 0xc0, 0x92, 0xa1, 'x', 0x02}},
		// {"k": nil, "m": [nil, 0]}: a null record and a record with every member zero differ.
		{"map of records", &ReencodedWithNullAt<Notes>, 0, {0x82, 0xa1, 'k', 0xc0, 0xa1, 'm', 0x92, 0xc0, 0x00}},
		// {"A": bin [90], "B": nil, "C": bin []}
		{"map of byte arrays",
	     &ReencodedWithNullAt<States>,
	     1,
	     {0x83, 0xa1, 'A', 0xc4, 0x01, 0x90, 0xa1, 'B', 0xc0, 0xa1, 'C', 0xc4, 0x00}},
	};
	for (const Case& testCase : cases)
	{
		// Input and expected output are the same bytes; a null turned into an empty value would
		// show up as a0, 90 or c4 00 in place of c0.
		EXPECT_EQ(testCase.reencoded(testCase.bytes, testCase.nullIndex), testCase.bytes) << testCase.name;
	}
	// A value record has no null, not even inside a list.
	EXPECT_EQ(DecodeStatus<std::vector<Sample::Item>>(Bytes{0x92, 0x92, 0xa1, 'x', 0x01, 0xc0}),
	          ReadStatus::NilForValueType);
	EXPECT_EQ(Wire::ReadStatusText(ReadStatus::NilForValueType), "typecode is null, struct not supported");
}

// Decoding is all or nothing for the caller, so the old value can be kept after an error.
TEST(RecordFormatter, MalformedRecordsAreRejectedAndLeaveTheTargetUnchanged)
{
	struct Case
	{
		const char* name;
		Bytes bytes;
		ReadStatus status;
	};
	// In the rows that start with 92 c0, `ItemId` has already been read as null when `Count`
	// fails, so a decoder writing straight into the target would lose "keep". The row with the
	// unknown element shows that skipped data is still checked: its array header lacks a length
	// byte, which fails the whole record.
	const Case cases[] = {
		{"map where the record stands", {0x81, 0xa1, 0x61, 0x01}, ReadStatus::UnexpectedType},
		{"string where an integer stands", {0x92, 0xc0, 0xa1, 0x31}, ReadStatus::UnexpectedType},
		{"integer too large for int32", {0x92, 0xc0, 0xce, 0x80, 0x00, 0x00, 0x00}, ReadStatus::IntegerOutOfRange},
		{"truncated in the middle", {0x92, 0xa3, 0x61}, ReadStatus::LengthTooLarge},
		{"array declaring more than the input", {0x9f, 0xc0}, ReadStatus::LengthTooLarge},
		{"unknown element cut short", {0x93, 0xc0, 0x01, 0xdc, 0x00}, ReadStatus::Truncated},
		{"nothing at all", {}, ReadStatus::Truncated},
	};
	for (const Case& testCase : cases)
	{
		// Starts with values found in none of the inputs, so a partial write or a reset to zero
		// would be noticed.
		Sample::Item item{"keep", 42};
		const Wire::DecodeResult result = Wire::Decode(testCase.bytes, item);
		EXPECT_EQ(result.Status, testCase.status) << testCase.name;
		EXPECT_EQ(item.ItemId, "keep") << testCase.name;
		EXPECT_EQ(item.Count, 42) << testCase.name;
	}
}

TEST(RecordFormatter, MapsRejectRepeatedKeysAndListsTheirCountsBeforeAllocating)
{
	// counts map with "a" twice.
	const Bytes repeated = {0x99, 0xc0, 0xc0, 0x00, 0xc0, 0xc0, 0xc0, 0x00,
	                        0x90, 0x82, 0xa1, 0x61, 0x01, 0xa1, 0x61, 0x02};
	Sample::Equip equip;
	const Wire::DecodeResult result = Wire::Decode(repeated, equip);
	EXPECT_EQ(result.Status, ReadStatus::DuplicateKey);
	// Offset 13 is where the second "a" begins: nine bytes for the header and keys 0 to 7, one for
	// the map header and three for the first pair. The error points at the repeated key and not at
	// its value.
	EXPECT_EQ(result.ErrorOffset, 13u);
	// A list declaring 2^32-1 records in a few bytes fails before any element is made.
	const Bytes hugeList = {0x95, 0xc0, 0xc0, 0x00, 0xc0, 0xdd, 0xff, 0xff, 0xff, 0xff, 0x90};
	EXPECT_EQ(DecodeStatus<Sample::Equip>(hugeList), ReadStatus::LengthTooLarge);
}

// Leftover input is not an error. A caller that needs the buffer to hold exactly one value has to
// compare Consumed with its size.
TEST(RecordFormatter, TrailingBytesAreLeftAndCounted)
{
	Sample::Item item;
	const Wire::DecodeResult result = Wire::Decode(Bytes{0x92, 0xa1, 0x78, 0x05, 0xff, 0xff}, item);
	ASSERT_TRUE(result.Ok());
	// The array header, the two bytes of "x" and the count make four; the two ff bytes stay
	// unread.
	EXPECT_EQ(result.Consumed, 4u);
	// The throwing variant reports the failure as an exception and has no status to check. The
	// input is a map header where an array is expected, with nothing after it.
	EXPECT_THROW(Wire::DecodeOrThrow<Sample::Item>(Bytes{0x81}), Wire::DecodeError);
}

} // namespace
