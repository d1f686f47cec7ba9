/*
 * Checks the binary room codec by writing fields with a ByteWriter and comparing the bytes, or by
 * decoding them with a ByteReader. Errors are not thrown: a failed field leaves the writer or
 * reader in a state that Ok() reports, and Done() also requires that no byte is left over. A test
 * therefore reads first and asks for the state afterwards. The last tests cover the rules for
 * merging and matching properties and for subtracting 32-bit timestamps, which need no buffer.
 */
#include "platform/room/internal/ByteCodec.h"

#include "platform/room/Protocol.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform::room
{
namespace
{

using internal::ByteReader;
using internal::ByteWriter;

TEST(ByteCodec, EventMessageHasTheDocumentedBytes)
{
	// [version 1][kind 12][code 7][target All=1][actors u16 0][payload u32 2][AA BB]
	ByteWriter writer = BeginMessage(MessageKind::RaiseEvent);
	writer.U8(7);
	writer.U8(static_cast<uint8_t>(TargetGroup::All));
	writer.Actors({});
	const std::vector<uint8_t> payload = {0xAA, 0xBB};
	writer.Bytes(payload);
	const std::vector<uint8_t> expected = {0x01, 0x0C, 0x07, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB};
	EXPECT_EQ(writer.Buffer(), expected);

	ByteReader reader(writer.Buffer());
	EXPECT_EQ(ReadMessageHeader(reader), MessageKind::RaiseEvent);
}

TEST(ByteCodec, PropertiesRoundTripEveryValueKind)
{
	// One entry for each kind of value, plus edge values: a byte array containing zero, an empty
	// key and the lowest int32. The monostate entry must survive as a key without a value, because
	// the comparison below needs the same set of keys.
	const Properties properties = {
		{"mpid", std::string("raid-7")},
		{"bots", int32_t{-3}},
		{"open", true},
		{"playerEquipment1", std::vector<uint8_t>{0x91, 0x00, 0xFF}},
		{"gone", std::monostate{}},
		{"", int32_t{std::numeric_limits<int32_t>::min()}},
	};
	ByteWriter writer;
	writer.Props(properties);
	ASSERT_TRUE(writer.Ok());
	ByteReader reader(writer.Buffer());
	EXPECT_EQ(reader.Props(), properties);
	EXPECT_TRUE(reader.Done());
}

TEST(ByteCodec, EveryTruncationOfAMessageIsRejected)
{
	ByteWriter writer = BeginMessage(MessageKind::PlayerEntered);
	Player player;
	player.ActorNumber = 3;
	player.NickName = "Ana";
	player.UserId = "5d1c";
	player.CustomProperties = {{"level", int32_t{12}}, {"tag", std::string("x")}};
	WritePlayer(writer, player);
	const std::vector<uint8_t> bytes = writer.Take();
	// Stops one byte short of the full message, so each prefix lacks something. ReadPlayer is
	// called even when the header could not be read, so reads on a failed reader must be harmless.
	// Prefixes of two bytes or more can have a valid header, which is why the check combines the
	// header with Done().
	for (std::size_t length = 0; length < bytes.size(); ++length)
	{
		ByteReader reader(std::span<const uint8_t>(bytes.data(), length));
		const auto kind = ReadMessageHeader(reader);
		ReadPlayer(reader);
		EXPECT_FALSE(kind.has_value() && reader.Done()) << "prefix of " << length << " bytes accepted";
	}
	ByteReader whole(bytes);
	ASSERT_TRUE(ReadMessageHeader(whole).has_value());
	const Player read = ReadPlayer(whole);
	EXPECT_TRUE(whole.Done());
	EXPECT_EQ(read.NickName, "Ana");
	EXPECT_EQ(read.CustomProperties, player.CustomProperties);
}

TEST(ByteCodec, MalformedFieldsAreRejected)
{
	struct Case
	{
		const char* name;
		std::vector<uint8_t> bytes;
	};
	// The bytes start with a little-endian u16 entry count, and each entry is a u16 key length,
	// the key, a tag and the value. In the duplicate case the count is 2 and the key k appears
	// twice with tag 0. In the 4 GiB case the length FF FF FF FF follows tag 4, and it must be
	// refused against the bytes that remain.
	const std::vector<Case> cases = {
		{"bool other than 0 or 1", {0x01, 0x00, 'k', 0x02, 0x02}},
		{"unknown property tag", {0x01, 0x00, 0x01, 0x00, 'k', 0x09}},
		{"duplicate key", {0x02, 0x00, 0x01, 0x00, 'k', 0x00, 0x01, 0x00, 'k', 0x00}},
		{"count above the list limit", {0xFF, 0xFF}},
		{"string longer than the message", {0x01, 0x00, 0x10, 0x00, 'k'}},
		{"bytes length of 4 GiB", {0x01, 0x00, 0x01, 0x00, 'k', 0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
		{"trailing byte", {0x00, 0x00, 0x00}},
	};
	for (const Case& testCase : cases)
	{
		ByteReader reader(testCase.bytes);
		const Properties read = reader.Props();
		// Done() covers both ways to fail. The trailing byte case decodes a valid count of 0 and
		// is refused just for the third byte, while the others fail inside a field. No partial map
		// may come back: the duplicate case has one good entry before the bad one, yet the result
		// is empty.
		EXPECT_FALSE(reader.Done()) << testCase.name;
		EXPECT_TRUE(read.empty()) << testCase.name;
	}
}

TEST(ByteCodec, WriterRefusesFieldsAboveTheirLimits)
{
	// The limits are inclusive: exactly the maximum is accepted and one more is refused. A
	// separate writer is used for each oversized field, so one failure cannot hide the other.
	ByteWriter atLimit;
	atLimit.String(std::string(internal::MaxStringBytes, 'a'));
	atLimit.Bytes(std::vector<uint8_t>(internal::MaxBytesField, 1));
	EXPECT_TRUE(atLimit.Ok());

	ByteWriter longString;
	longString.String(std::string(internal::MaxStringBytes + 1, 'a'));
	EXPECT_FALSE(longString.Ok());

	ByteWriter longBytes;
	longBytes.Bytes(std::vector<uint8_t>(internal::MaxBytesField + 1, 1));
	EXPECT_FALSE(longBytes.Ok());
}

TEST(ByteCodec, HeaderOfAnotherVersionIsRefused)
{
	// The kind byte 0x0C is the one used by RaiseEvent above, so the version byte 2 is the reason
	// for the refusal. An empty buffer gives the same empty result.
	const std::vector<uint8_t> otherVersion = {0x02, 0x0C};
	ByteReader reader(otherVersion);
	EXPECT_FALSE(ReadMessageHeader(reader).has_value());
	ByteReader empty(std::span<const uint8_t>{});
	EXPECT_FALSE(ReadMessageHeader(empty).has_value());
}

TEST(ByteCodec, RpcArgumentsRoundTripAndRejectUnknownTags)
{
	const std::vector<RpcArgument> arguments = {
		std::monostate{},
		true,
		int32_t{-42},
		1.5f,
		std::string("Hit"),
		std::vector<uint8_t>{1, 2, 3},
		math::Vector3(1.0f, -2.0f, 0.25f),
	};
	ByteWriter writer;
	WriteRpcArguments(writer, arguments);
	ByteReader reader(writer.Buffer());
	const auto read = ReadRpcArguments(reader);
	ASSERT_TRUE(reader.Done());
	// The size must be asserted before the loop and the fixed indexes below, which would otherwise
	// read past the end of a shorter result.
	ASSERT_EQ(read.size(), arguments.size());
	for (std::size_t index = 0; index < arguments.size(); ++index)
	{
		// Compares which variant alternative came back, so a bool decoded as an int32 would be
		// noticed even if the values convert to each other.
		EXPECT_EQ(read[index].index(), arguments[index].index()) << index;
	}
	EXPECT_EQ(std::get<int32_t>(read[2]), -42);
	EXPECT_EQ(std::get<std::string>(read[4]), "Hit");
	EXPECT_EQ(std::get<math::Vector3>(read[6]).y, -2.0f);

	const std::vector<uint8_t> unknownTag = {0x01, 0x07};
	ByteReader bad(unknownTag);
	EXPECT_TRUE(ReadRpcArguments(bad).empty());
	EXPECT_FALSE(bad.Ok());
}

TEST(PropertyValue, ChangesAndExpectedValues)
{
	Properties room = {{"mpid", std::string("a")}, {"rmphs", int32_t{0}}};
	// A change overwrites an existing key, adds a new one, or erases the key when its value is
	// monostate. Here rmphs goes from 0 to 1, seed is added and mpid disappears instead of staying
	// with an empty value.
	ApplyPropertyChanges(room, {{"rmphs", int32_t{1}}, {"mpid", std::monostate{}}, {"seed", int32_t{9}}});
	const Properties expectedRoom = {{"rmphs", int32_t{1}}, {"seed", int32_t{9}}};
	EXPECT_EQ(room, expectedRoom);

	struct Case
	{
		Properties expected;
		bool matches;
	};
	// Every expected entry must hold, so an empty set matches any room. An expected monostate
	// means that the key must be absent: it matches for mpid, which was erased above, and fails
	// for seed, which is 9.
	const std::vector<Case> cases = {
		{{}, true},
		{{{"rmphs", int32_t{1}}}, true},
		{{{"rmphs", int32_t{0}}}, false},
		{{{"rmphs", true}}, false}, // same key, other type
		{{{"mpid", std::monostate{}}}, true},
		{{{"seed", std::monostate{}}}, false},
		{{{"missing", int32_t{1}}}, false},
	};
	for (std::size_t index = 0; index < cases.size(); ++index)
	{
		EXPECT_EQ(PropertiesMatch(room, cases[index].expected), cases[index].matches) << index;
	}
}

TEST(ServerTimestamp, DifferencesWrapAt32Bits)
{
	struct Case
	{
		int32_t later;
		int32_t earlier;
		int32_t difference;
	};
	// The difference is taken modulo 2^32 and read as signed, so it stays right when the clock
	// passes the int32 maximum. In the third case, min + 10 is 20 ticks after max - 9, although a
	// plain comparison would call it far earlier. The last case is 16 minus -16, which is 32.
	const std::vector<Case> cases = {
		{1500, 1000, 500},
		{1000, 1500, -500},
		{std::numeric_limits<int32_t>::min() + 10, std::numeric_limits<int32_t>::max() - 9, 20},
		{5, -5, 10},
		{static_cast<int32_t>(0x00000010u), static_cast<int32_t>(0xFFFFFFF0u), 32},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(TimestampDifference(testCase.later, testCase.earlier), testCase.difference);
	}
}

} // namespace
} // namespace platform::room
