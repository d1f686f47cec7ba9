/*
 * Posts log bodies to the running server and reads back the rows it stored. Rows opens its own
 * ProfileStore on the server's data folder, so the tests see what reached the database and not
 * just the reply. Entries from WriteLog.ashx are found under the kind "message" and those from
 * CountLogError.ashx under "engine-error". A malformed post must get status 400 with some text and
 * leave no row of either kind.
 */
#include "servers/backend/internal/ProfileStore.h"
#include "servers/backend/internal/RemoteLogReceiver.h"
#include "tests/servers/backend/BackendTestClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servers::backend::testing
{
namespace
{

std::vector<uint8_t> Text(const std::string& text)
{
	return {text.begin(), text.end()};
}

class RemoteLogTest : public BackendFixture
{
protected:
	std::vector<internal::RemoteLogRow> Rows(const char* kind)
	{
		internal::ProfileStore store(options.DataDirectory);
		return store.LogRows(kind);
	}
};

TEST_F(RemoteLogTest, WriteLogStoresEveryMessage)
{
	// The second message leaves out time, player, game and platform, so the post also shows that
	// these may be missing.
	const std::string post = R"({"Messages": [
		{"Time": "2026-01-01T00:00:00.0000000Z", "Message": "1 Commands written to disk: 1, 2", "Tag": "SaveSystem",
		 "Type": 0, "PlayerId": "00112233-4455-6677-8899-aabbccddeeff", "Game": "Zarnok", "Platform": 3},
		{"Message": "2 CommandProcessor: storage failed", "Tag": "SaveSystem", "Type": 3}]})";
	const auto [status, body] = Post("WriteLog.ashx", Text(post));
	EXPECT_EQ(status, 200);
	const std::vector<internal::RemoteLogRow> rows = Rows("message");
	ASSERT_EQ(rows.size(), 2u);
	EXPECT_EQ(rows[0].Message, "1 Commands written to disk: 1, 2");
	EXPECT_EQ(rows[0].Tag, "SaveSystem");
	EXPECT_EQ(rows[0].PlayerId, "00112233-4455-6677-8899-aabbccddeeff");
	EXPECT_EQ(rows[0].Time, "2026-01-01T00:00:00.0000000Z");
	EXPECT_EQ(rows[1].Level, 3);
	// A game left out of the message reads back as an empty string.
	EXPECT_EQ(rows[1].Game, "");
}

TEST_F(RemoteLogTest, CountLogErrorStoresEachError)
{
	const auto [status, body] =
		Post("CountLogError.ashx", Text(R"({"Game": "Zarnok", "Errors": ["NullReference in Hud", "Timeout"]})"));
	EXPECT_EQ(status, 200);
	const std::vector<internal::RemoteLogRow> rows = Rows("engine-error");
	ASSERT_EQ(rows.size(), 2u);
	EXPECT_EQ(rows[0].Message, "NullReference in Hud");
	// The post names the game once for all its errors, yet the second error's row has to carry it
	// too.
	EXPECT_EQ(rows[1].Game, "Zarnok");
	EXPECT_TRUE(Rows("message").empty());
}

TEST_F(RemoteLogTest, MalformedPostsAreRefusedWhole)
{
	std::string tooMany = R"({"Game": "Zarnok", "Errors": [)";
	// Counts up to and including the limit, which makes one error more than a post may hold.
	for (std::size_t index = 0; index <= internal::MaxRemoteLogRows; ++index)
	{
		tooMany += std::string(index > 0 ? "," : "") + "\"e\"";
	}
	tooMany += "]}";
	struct Case
	{
		const char* Method;
		std::string Body;
	};
	// Several bodies start with a valid entry. Storing entries while still checking the rest would
	// leave that one behind, and the checks for empty tables after the loop would fail.
	const std::vector<Case> cases = {
		{"WriteLog.ashx", "not json"},
		{"WriteLog.ashx", "[]"},
		{"WriteLog.ashx", R"({"Messages": {}})"},
		{"WriteLog.ashx", R"({"Messages": [{"Message": "ok"}, {"Tag": "no text"}]})"},
		{"WriteLog.ashx", R"({"Messages": [{"Message": "ok"}, {"Message": "bad level", "Type": "high"}]})"},
		{"WriteLog.ashx", R"({"Messages": [{"Message": "ok", "Tag": 5}]})"},
		{"WriteLog.ashx", R"({"Messages": [7]})"},
		{"CountLogError.ashx", R"({"Game": 1, "Errors": []})"},
		{"CountLogError.ashx", R"({"Game": "Zarnok", "Errors": ["ok", 2]})"},
		{"CountLogError.ashx", tooMany},
		{"CountLogError.ashx", ""},
	};
	for (const Case& testCase : cases)
	{
		const auto [status, body] = Post(testCase.Method, Text(testCase.Body));
		EXPECT_EQ(status, 400) << testCase.Body.substr(0, 60);
		EXPECT_FALSE(body.empty()) << testCase.Body.substr(0, 60);
	}
	EXPECT_TRUE(Rows("message").empty());
	EXPECT_TRUE(Rows("engine-error").empty());
}

} // namespace
} // namespace servers::backend::testing
