/*
 * Checks that the reply to an init request carries a room token only once the server options hold
 * a room key, and that this token is tied to the player and to a limited lifetime. The test drives
 * Init on a manual clock and hands the returned bytes to CheckRoomToken with chosen user ids and
 * tick values, so expiry is tested without waiting.
 */
#include "servers/room/token/RoomToken.h"
#include "tests/servers/backend/BackendTestClient.h"

#include <gtest/gtest.h>

#include <vector>

namespace servers::backend::testing
{
namespace
{

using platform::runtime::Guid;
using servers::room::token::TokenCheck;

class RoomTokenIssueTest : public BackendFixture
{
};

TEST_F(RoomTokenIssueTest, InitRequestRepliesCarryARoomTokenOnlyWhenTheServerHasARoomKey)
{
	const S::DecodedReply withoutKey = Init(Guid::Empty());
	ASSERT_EQ(withoutKey.Response.ResponseCode, S::ResponseCode::OK);
	EXPECT_FALSE(withoutKey.Response.Token.has_value());

	servers::room::token::RoomKey key;
	key.Bytes.fill(0xA7);
	// Both options are set before StartServer, so the server started next has them. The same key
	// object checks the tokens below.
	options.RoomTokenKey = key;
	options.RoomTokenLifetime = platform::runtime::TimeSpan::FromWholeHours(2);
	StartServer();
	const S::DecodedReply reply = Init(Guid::Empty());
	ASSERT_EQ(reply.Response.ResponseCode, S::ResponseCode::OK);
	const Guid playerId = *Guid::FromBytes(reply.Response.PlayerId.value_or(std::vector<uint8_t>{}));
	ASSERT_TRUE(reply.Response.Token.has_value());
	const std::vector<uint8_t>& token = *reply.Response.Token;

	// A tick is 100 ns, so 36000000000 ticks are one hour. The end is exclusive: the last valid
	// tick is StartTicks + 71999999999.
	const int64_t twoHours = 2 * 36000000000;
	EXPECT_EQ(servers::room::token::CheckRoomToken(key, token, playerId.ToString(), StartTicks), TokenCheck::Valid);
	EXPECT_EQ(servers::room::token::CheckRoomToken(key, token, playerId.ToString(), StartTicks + twoHours - 1),
	          TokenCheck::Valid);
	EXPECT_EQ(servers::room::token::CheckRoomToken(key, token, playerId.ToString(), StartTicks + twoHours),
	          TokenCheck::Expired);
	EXPECT_EQ(servers::room::token::CheckRoomToken(key, token, Guid::NewGuid().ToString(), StartTicks),
	          TokenCheck::OtherUser);

	// A returning player gets a fresh token from the reply's time on.
	clock->Advance(platform::runtime::TimeSpan::FromWholeHours(3));
	// Three hours on, the two-hour token is over, while the new one counts from the moved clock.
	const S::DecodedReply again = Init(playerId);
	ASSERT_TRUE(again.Response.Token.has_value());
	EXPECT_EQ(
		servers::room::token::CheckRoomToken(key, *again.Response.Token, playerId.ToString(), clock->UtcNow().Ticks()),
		TokenCheck::Valid);
	EXPECT_EQ(servers::room::token::CheckRoomToken(key, token, playerId.ToString(), clock->UtcNow().Ticks()),
	          TokenCheck::Expired);
}

} // namespace
} // namespace servers::backend::testing
