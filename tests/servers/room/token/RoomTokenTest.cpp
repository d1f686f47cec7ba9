/*
 * Checks how room tokens are issued and verified and how their key is loaded from a file. A token
 * is text of four fields parted by dots: a prefix, the user id, the expiry and an HMAC in hex over
 * the three fields before it. Checking needs the same key, the user who claims the token and the
 * current time, and names one reason for a refusal. The key file tests share a folder made for
 * each test.
 */
#include "servers/room/token/RoomToken.h"

#include "platform/core/LogCapture.h"
#include "platform/runtime/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace servers::room::token
{
namespace
{

/// The key 00 01 02 .. 1f.
RoomKey CountingKey()
{
	RoomKey key;
	for (std::size_t index = 0; index < key.Bytes.size(); ++index)
	{
		key.Bytes[index] = static_cast<uint8_t>(index);
	}
	return key;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
	return {text.begin(), text.end()};
}

TEST(RoomToken, IssuedBytesAreThePrefixIdExpiryAndTheirHmac)
{
	// HMAC-SHA256 with key 00..1f over "zr1.player-1.5", as any HMAC implementation computes it.
	EXPECT_EQ(IssueRoomToken(CountingKey(), "player-1", 5),
	          Bytes("zr1.player-1.5.e2e923cada696ee0daff072116b9347b4f063229e11b7de90519d548365c5c1b"));
	const std::string guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
	EXPECT_EQ(
		IssueRoomToken(CountingKey(), guid, 639028224000000000),
		Bytes("zr1." + guid + ".639028224000000000.4d024006b5cf85eccc124e91be748163c6020d401ca805ea8b6f281b9ee00a49"));

	// The dot parts the fields, so an id that contains one could not be read back. An id has 1 to
	// 64 characters; the 64 are accepted below.
	for (const std::string& badId : {std::string(), std::string(65, 'a'), std::string("a.b"), std::string("a b")})
	{
		EXPECT_THROW((void)IssueRoomToken(CountingKey(), badId, 5), std::invalid_argument) << badId;
	}
	EXPECT_THROW((void)IssueRoomToken(CountingKey(), "p", -1), std::invalid_argument);
	EXPECT_NO_THROW((void)IssueRoomToken(CountingKey(), std::string(64, 'a'), 5));
}

TEST(RoomToken, CheckNamesEveryWayATokenFails)
{
	const RoomKey key = CountingKey();
	const std::string valid = "zr1.player-1.5.e2e923cada696ee0daff072116b9347b4f063229e11b7de90519d548365c5c1b";
	// The signature is what follows the last dot.
	const std::string mac = valid.substr(valid.rfind('.') + 1);
	std::string flipped = valid;
	// The text before the signature is 15 characters long, so index 20 is the sixth hex digit, a
	// '3' that becomes 'a'. The result is still 64 hex digits and fails on its value, not on its
	// form.
	flipped[20] = flipped[20] == 'a' ? 'b' : 'a';
	struct Case
	{
		std::string Token;
		std::string UserId;
		int64_t Now;
		TokenCheck Expected;
	};
	// The expiry is exclusive: with expiry 5 a token is valid at 4 and expired at 5. The form is
	// judged before the signature, and the signature before the user, so an altered id gives
	// BadSignature even when the claimed user matches it. The twenty nines do not fit into 64 bits
	// and count as malformed, as does a signature of 63 or 65 digits.
	const std::vector<Case> cases = {
		{valid, "player-1", 4, TokenCheck::Valid},
		{valid, "player-1", 5, TokenCheck::Expired},
		{valid, "player-1", 6, TokenCheck::Expired},
		{valid, "player-2", 4, TokenCheck::OtherUser},
		{valid, "Player-1", 4, TokenCheck::OtherUser},
		{flipped, "player-1", 4, TokenCheck::BadSignature},
		// A changed id or expiry under the old signature is a forgery, whoever claims it.
		{"zr1.player-2.5." + mac, "player-2", 4, TokenCheck::BadSignature},
		{"zr1.player-1.9." + mac, "player-1", 4, TokenCheck::BadSignature},
		{"", "player-1", 4, TokenCheck::Missing},
		{"zr2.player-1.5." + mac, "player-1", 4, TokenCheck::Malformed},
		{"zr1.player-1." + mac, "player-1", 4, TokenCheck::Malformed},
		{"zr1..5." + mac, "", 4, TokenCheck::Malformed},
		{"zr1.player-1.-5." + mac, "player-1", 4, TokenCheck::Malformed},
		{"zr1.player-1.5x." + mac, "player-1", 4, TokenCheck::Malformed},
		{"zr1.player-1.99999999999999999999." + mac, "player-1", 4, TokenCheck::Malformed},
		{"zr1.play.er-1.5." + mac, "play.er-1", 4, TokenCheck::Malformed},
		{valid.substr(0, valid.size() - 1), "player-1", 4, TokenCheck::Malformed},
		{valid + "0", "player-1", 4, TokenCheck::Malformed},
		{"zr1." + std::string(200, 'p') + ".5." + mac, std::string(200, 'p'), 4, TokenCheck::Malformed},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(CheckRoomToken(key, Bytes(testCase.Token), testCase.UserId, testCase.Now), testCase.Expected)
			<< testCase.Token << " for " << testCase.UserId;
	}
	RoomKey other = key;
	// One changed bit in the last byte is enough, which shows that the whole key takes part.
	other.Bytes[31] ^= 1;
	EXPECT_EQ(CheckRoomToken(other, Bytes(valid), "player-1", 4), TokenCheck::BadSignature);
	EXPECT_EQ(CheckRoomToken(key, std::vector<uint8_t>(MaxTokenBytes + 1, 'z'), "player-1", 4), TokenCheck::Malformed);
}

class RoomKeyFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The folder carries the test's name, so tests of this fixture do not touch each other's
		// files.
		folder = std::filesystem::temp_directory_path() /
		         ("room-key-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
		std::filesystem::create_directories(folder);
	}
	void TearDown() override { std::filesystem::remove_all(folder); }

	std::filesystem::path Write(const std::string& text, std::filesystem::perms permissions)
	{
		const std::filesystem::path file = folder / "room.key";
		EXPECT_TRUE(platform::runtime::WriteAllText(file, text));
		// Permissions come after the text, because a caller may leave out the owner's right to
		// write.
		std::filesystem::permissions(file, permissions);
		return file;
	}

	std::filesystem::path folder;
};

TEST_F(RoomKeyFileTest, LoadsSixtyFourHexDigitsAndRefusesAnythingElseWithoutShowingIt)
{
	using std::filesystem::perms;
	// The last digits are in upper case, so this covers both cases of hex letters.
	const std::string digits = "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F";
	{
		platform::core::LogCapture log;
		// White space around the digits is ignored, but a space between them is refused below.
		EXPECT_EQ(LoadRoomKey(Write("  " + digits + "\n", perms::owner_read | perms::owner_write)).Bytes,
		          CountingKey().Bytes);
		EXPECT_EQ(log.Count(platform::core::LogLevel::Warning), 0u);
		(void)LoadRoomKey(Write(digits, perms::owner_read | perms::group_read));
		// A file readable by the group still loads; it costs a warning.
		EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "other users may read the room key file"));
	}

	// Lengths of 0, 62, 66 and 300 characters, a character that is not a hex digit, and a space
	// inside.
	const std::vector<std::string> bad = {
		"",
		digits.substr(0, 62),
		digits + "00",
		digits.substr(0, 63) + "g",
		digits.substr(0, 32) + " " + digits.substr(32),
		std::string(300, '0'),
	};
	for (const std::string& text : bad)
	{
		const std::filesystem::path file = Write(text, perms::owner_read | perms::owner_write);
		try
		{
			(void)LoadRoomKey(file);
			ADD_FAILURE() << "accepted '" << text << "'";
		}
		catch (const std::runtime_error& error)
		{
			const std::string message = error.what();
			// The message has to name the file so that it can be found, yet must not repeat the
			// key's digits, since messages end up in logs.
			EXPECT_NE(message.find(file.string()), std::string::npos) << message;
			EXPECT_EQ(message.find(digits.substr(0, 16)), std::string::npos) << message;
		}
	}
	EXPECT_THROW((void)LoadRoomKey(folder / "missing.key"), std::runtime_error);
}

} // namespace
} // namespace servers::room::token
