// Feeds arbitrary bytes to the backend envelope readers: a reply body, a signed request body and the bare headers.
// A decoded value must encode to bytes that decode again to the same encoding; anything else, a crash or a
// sanitizer report is a failure.
#include "backend/protocol/BackendEnvelope.h"
#include "backend/protocol/DataCollection.h"
#include "backend/protocol/MessageCoder.h"
#include "backend/protocol/Request.h"
#include "backend/protocol/Response.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace
{

template <class T>
void CheckRoundTrip(std::span<const uint8_t> input)
{
	T value{};
	if (!Wire::Decode(input, value).Ok())
	{
		return;
	}
	const std::vector<uint8_t> encoded = Wire::Encode(value);
	T again{};
	if (!Wire::Decode(encoded, again).Ok() || Wire::Encode(again) != encoded)
	{
		std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// A fixed key that only this fuzz target uses, so signed request bodies can be decoded past the signature.
	if (!TavrikLib::ServerShared::MessageCoder::HasAuthKey())
	{
		TavrikLib::ServerShared::MessageCoder::SetAuthKey("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
	}
	const std::span<const uint8_t> input(data, size);
	const S::EnvelopeResult<S::DecodedReply> reply = S::ReadReplyBody(input);
	if (reply.Ok() != reply.Message.empty())
	{
		std::abort();
	}
	const S::EnvelopeResult<S::DecodedRequest> request =
		S::ReadRequestBody(TavrikLib::ServerShared::MessageCoder::AddSignature(input));
	if (request.Status == S::EnvelopeStatus::BadSignature)
	{
		std::abort();
	}
	CheckRoundTrip<S::DataCollection>(input);
	CheckRoundTrip<S::Request>(input);
	CheckRoundTrip<S::Response>(input);
	return 0;
}
