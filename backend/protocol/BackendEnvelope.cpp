/*
 * Packs a separately encoded request or reply header into a DataCollection along with its
 * payloads, and unpacks it again. Requests are signed over the whole encoded envelope and replies
 * are not, so the request reader checks the signature first while the reply reader goes straight
 * to decoding. Both readers share one two-stage decode and fill the result's Value only after it
 * has succeeded.
 */
#include "backend/protocol/BackendEnvelope.h"

#include "backend/protocol/DataCollection.h"
#include "backend/protocol/MessageCoder.h"
#include "shared_logic/modules/records/WireCodec.h"

namespace S
{

namespace
{

using TavrikLib::ServerShared::MessageCoder;

// T cannot be deduced from the arguments, so callers name it. Value stays default-constructed.
template <class T>
EnvelopeResult<T> Failure(EnvelopeStatus status, std::string message)
{
	EnvelopeResult<T> result;
	result.Status = status;
	result.Message = std::move(message);
	return result;
}

/// Decodes the envelope and then the header held in `member` of it.
template <class Header, class T>
EnvelopeResult<T> ReadEnvelope(std::span<const uint8_t> bytes, NullableBytes DataCollection::*member,
                               DataCollection& envelope, Header& header)
{
	const Wire::DecodeResult outer = Wire::Decode(bytes, envelope);
	if (!outer.Ok())
	{
		return Failure<T>(EnvelopeStatus::BrokenEnvelope, "broken envelope: " + outer.Message());
	}
	// Only a null member counts as missing; present but empty bytes go on to the header decode.
	const NullableBytes& headerBytes = envelope.*member;
	if (!headerBytes)
	{
		return Failure<T>(EnvelopeStatus::MissingHeader, "broken envelope: no header bytes");
	}
	const Wire::DecodeResult inner = Wire::Decode(std::span<const uint8_t>(*headerBytes), header);
	if (!inner.Ok())
	{
		return Failure<T>(EnvelopeStatus::BrokenHeader, "broken header: " + inner.Message());
	}
	// Status defaults to Ok; the caller still has to fill Value.
	return {};
}

} // namespace

std::vector<uint8_t> BuildRequestBody(const Request& request, const NullableBytes& data, const NullableBytes& state)
{
	DataCollection envelope;
	envelope.Request = Wire::Encode(request);
	envelope.Data = data;
	envelope.State = state;
	return MessageCoder::AddSignature(Wire::Encode(envelope));
}

EnvelopeResult<DecodedRequest> ReadRequestBody(std::span<const uint8_t> body)
{
	// Has to precede the subspan below: a body under 16 bytes is rejected here, so the offset
	// stays in range. With 16 bytes or more and no key configured, this throws std::logic_error.
	if (!MessageCoder::CheckSignature(body))
	{
		return Failure<DecodedRequest>(EnvelopeStatus::BadSignature, "bad signature");
	}
	DataCollection envelope;
	DecodedRequest decoded;
	EnvelopeResult<DecodedRequest> result = ReadEnvelope<Request, DecodedRequest>(
		body.subspan(MessageCoder::SignatureLength), &DataCollection::Request, envelope, decoded.Request);
	if (result.Ok())
	{
		decoded.Data = std::move(envelope.Data);
		decoded.State = std::move(envelope.State);
		result.Value = std::move(decoded);
	}
	return result;
}

std::vector<uint8_t> BuildReplyBody(const Response& response, const NullableBytes& data)
{
	DataCollection envelope;
	envelope.Response = Wire::Encode(response);
	envelope.Data = data;
	return Wire::Encode(envelope);
}

EnvelopeResult<DecodedReply> ReadReplyBody(std::span<const uint8_t> body)
{
	DataCollection envelope;
	DecodedReply decoded;
	EnvelopeResult<DecodedReply> result =
		ReadEnvelope<Response, DecodedReply>(body, &DataCollection::Response, envelope, decoded.Response);
	if (result.Ok())
	{
		decoded.Data = std::move(envelope.Data);
		result.Value = std::move(decoded);
	}
	return result;
}

} // namespace S
