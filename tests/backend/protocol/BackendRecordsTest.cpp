/*
 * Pins the MessagePack form of the protocol records byte by byte, then checks what the reader
 * tolerates and what it refuses. Records are arrays in which an element's position is its key, so
 * moving or dropping a slot changes the meaning of those after it. Expected request headers start
 * from the 48 default elements, have one slot swapped by RequestWith and get their array prefix
 * from WithHeader. Later tests cover replies, envelopes, smaller records and the JSON text of a
 * hash mismatch.
 */
#include "backend/protocol/DataCollection.h"
#include "backend/protocol/HashMismatchInfo.h"
#include "backend/protocol/Request.h"
#include "backend/protocol/Response.h"
#include "backend/protocol/SubRequests.h"
#include "backend/protocol/SubResponses.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

/// The bytes of an empty Request header: dc 00 30, then nil at every key except the integers 2, 3, 11, 15, 18.
Bytes EmptyRequestElements()
{
	// Each default takes one byte, so offset equals key here. That stops being true after the
	// first slot that is replaced by a longer element.
	Bytes elements(48, 0xc0);
	for (const int integerKey : {2, 3, 11, 15, 18})
	{
		elements[integerKey] = 0x00;
	}
	return elements;
}

Bytes WithHeader(const Bytes& elements)
{
	// A short array prefix holds at most 15 elements, so 48 needs dc and a two-byte big-endian
	// count, 0x0030.
	Bytes out = {0xdc, 0x00, 0x30};
	out.insert(out.end(), elements.begin(), elements.end());
	return out;
}

/// The header bytes with element `key` replaced by `element`.
Bytes RequestWith(int key, const Bytes& element)
{
	// One default byte is taken out and the whole element put in its place. The element may take
	// several bytes, yet it remains one slot, so the count stays 48.
	Bytes elements = EmptyRequestElements();
	elements.erase(elements.begin() + key);
	elements.insert(elements.begin() + key, element.begin(), element.end());
	return WithHeader(elements);
}

TEST(BackendRequest, HeaderSlotsGoldenBytes)
{
	EXPECT_EQ(Wire::Encode(S::Request{}), WithHeader(EmptyRequestElements()));

	S::Request sync;
	sync.SyncTime.emplace();
	// A present record without fields is an empty array, 90, which keeps it distinct from nil for
	// an absent one.
	EXPECT_EQ(Wire::Encode(sync), RequestWith(12, {0x90}));

	S::Request init;
	init.InitRequest.emplace();
	// The record is present, but its two members are unset and go out as nil.
	EXPECT_EQ(Wire::Encode(init), RequestWith(4, {0x92, 0xc0, 0xc0}));

	S::Request defs;
	defs.DefsRequest.emplace();
	EXPECT_EQ(Wire::Encode(defs), RequestWith(40, {0x90}));

	S::Request android;
	android.NetworkId = S::NetworkType::ANDROID_NETWORK;
	EXPECT_EQ(Wire::Encode(android), RequestWith(2, {0x05}));

	S::Request session;
	// 2^40 does not fit 32 bits, so it takes the 64-bit form: cf and eight big-endian bytes. A
	// positive value uses the unsigned form although the field is signed.
	session.SessionId = int64_t{1} << 40;
	EXPECT_EQ(Wire::Encode(session), RequestWith(3, {0xcf, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));

	S::Request device;
	device.DeviceUniqueId = "ab";
	// a2 is a string of two bytes, followed by "ab".
	EXPECT_EQ(Wire::Encode(device), RequestWith(7, {0xa2, 0x61, 0x62}));
}

TEST(BackendRequest, HighBitStampsGoOutAsNegativeInt32)
{
	S::Request request;
	// As an int32 this is -2147483647, which needs d2 and four bytes. The next stamp, 0xfffffffe,
	// is -2 and fits the single byte fe.
	request.SharedLogicVersion = S::WireInt32(0x80000001u);
	request.DefsVersion = S::WireInt32(0xfffffffeu);
	Bytes expected = EmptyRequestElements();
	// Key 18 first, so that the earlier insertion does not move it.
	expected.erase(expected.begin() + 18);
	expected.insert(expected.begin() + 18, {0xfe});
	expected.erase(expected.begin() + 11);
	expected.insert(expected.begin() + 11, {0xd2, 0x80, 0x00, 0x00, 0x01});
	EXPECT_EQ(Wire::Encode(request), WithHeader(expected));
	// Casting back to unsigned restores the original bits, so the stamp survives its negative
	// form.
	EXPECT_EQ(static_cast<uint32_t>(Wire::DecodeOrThrow<S::Request>(Wire::Encode(request)).SharedLogicVersion),
	          0x80000001u);
}

TEST(BackendRequest, FullRequestRoundTrips)
{
	S::Request request;
	request.UserId = Bytes(16, 0x11);
	request.DeviceUniqueId = "device-1";
	request.NetworkId = S::NetworkType::UNDEFINED_NETWORK;
	request.SessionId = 99;
	request.ProcessCommandsBatchRequest = S::ProcessCommandsBatchRequest{-5, 3, true};
	request.GlobalConflictApiCall = S::TypedApiCall{4, Bytes{1, 2}};
	request.ExtensionModuleAsyncRequest = S::ExtensionModuleRequest{"module", Bytes{9}};
	request.LeagueTop =
		S::LeagueTopRequest{*platform::runtime::Guid::Parse("33221100-5544-7766-8899-aabbccddeeff"), 10};
	const S::Request back = Wire::DecodeOrThrow<S::Request>(Wire::Encode(request));
	// Comparing encodings covers the whole record; the checks below then read a few members
	// directly.
	EXPECT_EQ(Wire::Encode(back), Wire::Encode(request));
	EXPECT_EQ(back.ProcessCommandsBatchRequest->hashCode, -5);
	EXPECT_EQ(back.LeagueTop->PlayerId.ToString(), "33221100-5544-7766-8899-aabbccddeeff");
	EXPECT_FALSE(back.SyncTime);
}

TEST(BackendResponse, GoldenBytesAndTolerantReading)
{
	S::Response ok;
	ok.ResponseCode = S::ResponseCode::OK;
	ok.SessionId = 7;
	// 9f opens 15 elements. Key 1 holds the code, 02 for OK, and key 11 the session, 07.
	const Bytes golden = {0x9f, 0xc0, 0x02, 0xc0, 0xc0, 0x00, 0xc0, 0xc0,
	                      0x00, 0xc0, 0xc2, 0xc0, 0x07, 0xc0, 0xc0, 0x00};
	EXPECT_EQ(Wire::Encode(ok), golden);

	// A newer server's 17-element header: the extra elements are skipped.
	Bytes longer = golden;
	// 9f cannot count past 15, so 17 elements need dc 00 11 in its place.
	longer[0] = 0xdc;
	longer.insert(longer.begin() + 1, {0x00, 0x11});
	// The additions are the string "x" and the array [1, 2], so skipping must step over whole
	// values, nested ones included, and not single bytes.
	longer.insert(longer.end(), {0xa1, 0x78, 0x92, 0x01, 0x02});
	const S::Response fromLonger = Wire::DecodeOrThrow<S::Response>(longer);
	EXPECT_EQ(fromLonger.ResponseCode, S::ResponseCode::OK);
	EXPECT_EQ(fromLonger.SessionId, 7);

	// Without key 1 the code reads 0, which is not OK.
	const S::Response shortOne = Wire::DecodeOrThrow<S::Response>(Bytes{0x91, 0xc0});
	EXPECT_EQ(static_cast<int32_t>(shortOne.ResponseCode), 0);
	EXPECT_NE(shortOne.ResponseCode, S::ResponseCode::OK);
}

TEST(BackendResponse, LogSummaryKeepsSecretsOut)
{
	S::Response response;
	response.ResponseCode = S::ResponseCode::HASH_CHECK_FAILED;
	response.Token = Bytes{'S', 'E', 'C', 'R', 'E', 'T'};
	response.ActualUserProfile = Bytes{'P', 'R', 'O', 'F', 'I', 'L', 'E'};
	response.DebugInfo = "{\"Client\":\"private state\"}";
	response.ServerStackTrace = "at Server.Internals";
	const std::string text = S::DescribeForLog(response);
	EXPECT_NE(text.find("code 3"), std::string::npos) << text;
	EXPECT_NE(text.find("token 6 bytes"), std::string::npos) << text;
	// These are the texts planted above in the token, the profile, the debug info and the stack
	// trace. The summary may give the token's size but none of this content.
	for (const char* secret : {"SECRET", "PROFILE", "private state", "Server.Internals"})
	{
		EXPECT_EQ(text.find(secret), std::string::npos) << secret;
	}
}

TEST(BackendEnvelopeRecord, RequestEnvelopeGoldenBytes)
{
	S::Request sync;
	sync.SyncTime.emplace();
	S::DataCollection envelope;
	envelope.Request = Wire::Encode(sync);
	// The header is wrapped as binary: c4 and its length, 51. That is 3 prefix bytes plus 48
	// elements, because 90 replaces a nil of equal size.
	Bytes expected = {0x95, 0xc0, 0xc4, 51};
	const Bytes header = RequestWith(12, {0x90});
	expected.insert(expected.end(), header.begin(), header.end());
	expected.insert(expected.end(), {0xc0, 0xc0, 0xc0});
	EXPECT_EQ(Wire::Encode(envelope), expected);
}

TEST(BackendSubRecords, GoldenBytes)
{
	struct Case
	{
		const char* name;
		Bytes encoded;
		Bytes expected;
	};
	S::DefsData defs;
	defs.PageName = std::vector<std::string>{"A"};
	defs.Json = std::vector<std::string>{"[]"};
	defs.Version = 7;
	S::MatchEnd matchEnd;
	matchEnd.Result = S::MatchResult::Draw;
	S::SeasonEndInfo season;
	season.Season = 1;
	season.Score = 300;
	S::RegisterPayment payment;
	// 1.5 is exact in binary, so its float32 bytes, 3f c0 00 00, involve no rounding.
	payment.paymentAmountOut = 1.5f;
	S::LeaderboardRegisterRecord record;
	record.Score = -2.0;
	record.Add = true;
	S::LeaguePlayerGlobalRankRequest rank{*platform::runtime::Guid::Parse("33221100-5544-7766-8899-aabbccddeeff")};
	// Small integers take one byte, such as fb for -5, while 300 needs cd 01 2c. New lists are
	// written as 90 and an empty byte string as c4 00, neither as nil. A Guid is 16 bytes of
	// binary with its first three groups reversed: 33221100-5544-7766 becomes 00 11 22 33 44 55 66
	// 77, and the remaining bytes keep their text order.
	const Case cases[] = {
		{"ProcessCommandsBatchRequest",
	     Wire::Encode(S::ProcessCommandsBatchRequest{-5, 3, false}),
	     {0x95, 0xc0, 0xc0, 0xfb, 0x03, 0xc2}},
		{"DefsData", Wire::Encode(defs), {0x94, 0xc0, 0x91, 0xa1, 0x41, 0x91, 0xa2, 0x5b, 0x5d, 0x07}},
		{"new DefsData", Wire::Encode(S::DefsData{}), {0x94, 0xc0, 0x90, 0x90, 0x00}},
		{"MatchEnd", Wire::Encode(matchEnd), {0x94, 0xc0, 0xc0, 0x03, 0xc0}},
		{"SeasonEndInfo", Wire::Encode(season), {0x97, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xcd, 0x01, 0x2c}},
		{"RegisterPayment float32",
	     Wire::Encode(payment),
	     {0x96, 0xc0, 0xc0, 0xc0, 0xca, 0x3f, 0xc0, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00, 0xc0}},
		{"LeaderboardRegisterRecord float64",
	     Wire::Encode(record),
	     {0x96, 0xc0, 0xcb, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0xc0, 0xc0, 0xc3}},
		{"GetProfileByFacebookIdRequest",
	     Wire::Encode(S::GetProfileByFacebookIdRequest{}),
	     {0x97, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0}},
		{"Guid member",
	     Wire::Encode(rank),
	     {0x91, 0xc4, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee,
	      0xff}},
		{"ServerMessage", Wire::Encode(S::ServerMessage{Bytes{}, "T"}), {0x93, 0xc0, 0xc4, 0x00, 0xa1, 0x54}},
		{"empty records", Wire::Encode(S::ClearServerMessagesInbox{}), {0x90}},
		{"new BenchmarkRequest", Wire::Encode(S::BenchmarkRequest{}), {0x92, 0xc0, 0x90}},
	};
	for (const Case& item : cases)
	{
		EXPECT_EQ(item.encoded, item.expected) << item.name;
	}
}

TEST(BackendSubRecords, BytesTakeTheShortestBinForm)
{
	struct Case
	{
		size_t length;
		Bytes header;
	};
	// The lengths sit on both sides of each limit: 255 is the last for a one-byte length, 65535
	// the last for two bytes.
	const Case cases[] = {
		{0, {0xc4, 0x00}},
		{255, {0xc4, 0xff}},
		{256, {0xc5, 0x01, 0x00}},
		{65535, {0xc5, 0xff, 0xff}},
		{65536, {0xc6, 0x00, 0x01, 0x00, 0x00}},
	};
	for (const Case& item : cases)
	{
		const Bytes encoded = Wire::Encode(S::ReplaceStateRequest{Bytes(item.length, 0x5a)});
		// Two bytes come before the binary header, 92 for the array and c0 for key 0. The check is
		// fatal because the comparison below reads at that offset.
		ASSERT_EQ(encoded.size(), 2 + item.header.size() + item.length);
		EXPECT_TRUE(std::equal(item.header.begin(), item.header.end(), encoded.begin() + 2)) << item.length;
		EXPECT_EQ(Wire::DecodeOrThrow<S::ReplaceStateRequest>(encoded).State->size(), item.length);
	}
	// Absent bytes are nil, unlike the zero-length value above, which is c4 00.
	EXPECT_EQ(Wire::Encode(S::ReplaceStateRequest{}), (Bytes{0x92, 0xc0, 0xc0}));
}

TEST(BackendSubRecords, ReadingGivesNullListsAndRejectsBadForms)
{
	// Nil lists are read as absent, although a new DefsData writes empty ones. The array stops
	// before Version, which therefore reads 0.
	const S::DefsData defs = Wire::DecodeOrThrow<S::DefsData>(Bytes{0x92, 0xc0, 0xc0});
	EXPECT_FALSE(defs.PageName);
	EXPECT_FALSE(defs.Json);
	EXPECT_EQ(defs.Version, 0);

	// Starts with a value, to show that nil clears it and does not merely leave it alone.
	std::optional<S::ServerMessagesInbox> inbox = S::ServerMessagesInbox{};
	ASSERT_TRUE(Wire::Decode(Bytes{0xc0}, inbox).Ok());
	EXPECT_FALSE(inbox);
	EXPECT_FALSE(Wire::DecodeOrThrow<S::ServerMessagesInbox>(Bytes{0x91, 0xc0}).Messages);

	// Any array is read by an empty record, its elements skipped.
	S::SyncTime sync;
	EXPECT_TRUE(Wire::Decode(Bytes{0x92, 0x01, 0xa1, 0x41}, sync).Ok());

	// The binary declares 15 bytes, one short of a Guid.
	S::LeaguePlayerGlobalRankRequest rank;
	EXPECT_EQ(Wire::Decode(Bytes{0x91, 0xc4, 0x0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, rank).Status,
	          Wire::ReadStatus::UnexpectedType);
	S::LeagueRegisterResponse league;
	// Key 2 carries -2^63 in the 64-bit signed form, which is outside the range of the member that
	// receives it.
	EXPECT_EQ(Wire::Decode(Bytes{0x93, 0xc0, 0x00, 0xd3, 0x80, 0, 0, 0, 0, 0, 0, 0}, league).Status,
	          Wire::ReadStatus::IntegerOutOfRange);
	S::DataCollection envelope;
	// The header claims 64 bytes, but the input ends right after the length.
	EXPECT_EQ(Wire::Decode(Bytes{0x95, 0xc0, 0xc4, 0x40}, envelope).Status, Wire::ReadStatus::LengthTooLarge);
}

TEST(HashMismatchInfo, JsonRoundTripAndMalformedText)
{
	// Covers a plain text, one whose quotes must be escaped, and an absent one, which is written
	// as null and not left out.
	S::HashMismatchInfo info{"cmds", "client \"x\"", std::nullopt};
	const std::string json = S::ToJson(info);
	EXPECT_EQ(json, R"({"Commands":"cmds","Client":"client \"x\"","Server":null})");
	const std::optional<S::HashMismatchInfo> back = S::HashMismatchInfoFromJson(json);
	ASSERT_TRUE(back);
	EXPECT_EQ(back->Client, info.Client);
	EXPECT_FALSE(back->Server);
	// Among these are an array in place of an object, a number in place of text, and an object cut
	// off after its colon. All must give no result, not a partly filled one.
	for (const char* bad : {"", "[1]", "{\"Client\": 5}", "{\"Client\":"})
	{
		EXPECT_FALSE(S::HashMismatchInfoFromJson(bad)) << bad;
	}
}

} // namespace
