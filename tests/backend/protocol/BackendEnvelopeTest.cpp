/*
 * Checks how request and reply bodies are framed and how damaged ones are refused. A request body
 * is a signature followed by a MessagePack array holding nil, the encoded header, a nil response,
 * the data and the state. A reply body is the bare envelope, read without a signature. Reading
 * yields either the decoded parts or a status naming the stage that failed.
 */
#include "backend/protocol/BackendEnvelope.h"

#include "backend/protocol/MessageCoder.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;
using TavrikLib::ServerShared::MessageCoder;

// The key is static state of MessageCoder, so each test sets it before signing and clears it
// afterwards.
class BackendEnvelopeTest : public ::testing::Test
{
protected:
	void SetUp() override { MessageCoder::SetAuthKey("8f2641db82a7794535aa0aaed8cbae83"); }
	void TearDown() override { MessageCoder::ClearAuthKey(); }

	static S::Request BatchRequest()
	{
		S::Request request;
		request.UserId = Bytes(16, 0x42);
		request.DeviceUniqueId = "device";
		request.NetworkId = S::NetworkType::ANDROID_NETWORK;
		request.SessionId = 12;
		// The top bit is set, so the round trip also covers a stamp that is negative as an int32.
		request.SharedLogicVersion = S::WireInt32(0xdeadbeefu);
		request.ProcessCommandsBatchRequest = S::ProcessCommandsBatchRequest{77, 2, false};
		return request;
	}
};

TEST_F(BackendEnvelopeTest, RequestBodyIsSignatureThenEnvelope)
{
	const Bytes data = {1, 2, 3};
	const Bytes body = S::BuildRequestBody(BatchRequest(), data, std::nullopt);
	// Guards the indexing below, which needs at least one byte after the signature.
	ASSERT_GT(body.size(), MessageCoder::SignatureLength);
	EXPECT_TRUE(MessageCoder::CheckSignature(body));
	const Bytes envelope = MessageCoder::GetData(body);
	EXPECT_EQ(envelope[0], 0x95);
	EXPECT_EQ(envelope[1], 0xc0);
	// The envelope ends: Response nil, Data c4 03 01 02 03, State nil.
	const Bytes tail = {0xc0, 0xc4, 0x03, 0x01, 0x02, 0x03, 0xc0};
	// Compared from the end, because the header before these bytes has no fixed place to count
	// from.
	EXPECT_TRUE(std::equal(tail.begin(), tail.end(), envelope.end() - static_cast<long>(tail.size())));

	const S::EnvelopeResult<S::DecodedRequest> read = S::ReadRequestBody(body);
	ASSERT_TRUE(read.Ok()) << read.Message;
	EXPECT_EQ(read.Value.Data, data);
	EXPECT_FALSE(read.Value.State);
	// Comparing encodings covers all encoded fields at once.
	EXPECT_EQ(Wire::Encode(read.Value.Request), Wire::Encode(BatchRequest()));
}

TEST_F(BackendEnvelopeTest, RequestBodyFailures)
{
	Bytes body = S::BuildRequestBody(BatchRequest(), std::nullopt, std::nullopt);
	// Flips one bit after signing; the result must be BadSignature, whatever the envelope would
	// have decoded to.
	body[body.size() / 2] ^= 0x80;
	EXPECT_EQ(S::ReadRequestBody(body).Status, S::EnvelopeStatus::BadSignature);

	// A correctly signed body that is no envelope, and one whose envelope has no header.
	EXPECT_EQ(S::ReadRequestBody(MessageCoder::AddSignature(Bytes{0x01})).Status, S::EnvelopeStatus::BrokenEnvelope);
	// Five nils form a valid envelope, but key 1, where the header belongs, is nil.
	EXPECT_EQ(S::ReadRequestBody(MessageCoder::AddSignature(Bytes{0x95, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0})).Status,
	          S::EnvelopeStatus::MissingHeader);
	// Here key 1 does hold one byte, 07, which is an integer and not the array a header must be.
	EXPECT_EQ(S::ReadRequestBody(MessageCoder::AddSignature(Bytes{0x92, 0xc0, 0xc4, 0x01, 0x07})).Status,
	          S::EnvelopeStatus::BrokenHeader);
}

TEST_F(BackendEnvelopeTest, ReplyRoundTripAndBrokenReplies)
{
	S::Response response;
	response.ResponseCode = S::ResponseCode::OK;
	response.SessionId = 7;
	response.ShortId = 1234;
	const Bytes body = S::BuildReplyBody(response, Bytes{9, 9});
	const S::EnvelopeResult<S::DecodedReply> read = S::ReadReplyBody(body);
	ASSERT_TRUE(read.Ok()) << read.Message;
	EXPECT_EQ(read.Value.Response.ShortId, 1234);
	EXPECT_EQ(read.Value.Data, (Bytes{9, 9}));

	// Every truncation fails cleanly; none crashes or reads as a reply.
	for (size_t length = 0; length < body.size(); ++length)
	{
		// Lengths run from 0 to one byte short of the full body, so the empty reply is covered
		// too.
		const S::EnvelopeResult<S::DecodedReply> cut = S::ReadReplyBody(std::span(body).first(length));
		EXPECT_FALSE(cut.Ok()) << length;
		EXPECT_FALSE(cut.Message.empty());
	}

	// The envelope of a request (nil Response) is no reply.
	EXPECT_EQ(S::ReadReplyBody(Bytes{0x95, 0xc0, 0xc4, 0x01, 0x90, 0xc0, 0xc0, 0xc0}).Status,
	          S::EnvelopeStatus::MissingHeader);
	// A Response that is not an array.
	EXPECT_EQ(S::ReadReplyBody(Bytes{0x93, 0xc0, 0xc0, 0xc4, 0x01, 0x05}).Status, S::EnvelopeStatus::BrokenHeader);
}

} // namespace
