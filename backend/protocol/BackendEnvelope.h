#pragma once

#include "backend/protocol/BackendWireTypes.h"
#include "backend/protocol/Request.h"
#include "backend/protocol/Response.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace S
{

/// Why a body could not be read.
enum class EnvelopeStatus : uint8_t
{
	Ok,
	BadSignature,   ///< a request body whose 16-byte signature does not match the rest
	BrokenEnvelope, ///< the body is not a DataCollection
	MissingHeader,  ///< the envelope holds no header bytes (nil or absent)
	BrokenHeader,   ///< the header bytes are not a Request / Response
};

/// A request as the backend reads it.
struct DecodedRequest
{
	S::Request Request;
	NullableBytes Data;
	NullableBytes State;
};

/// A reply as the client reads it.
struct DecodedReply
{
	S::Response Response;
	NullableBytes Data;
};

/// Outcome of reading a body; `Message` names the failure ("" when Ok).
template <class T>
struct [[nodiscard]] EnvelopeResult
{
	EnvelopeStatus Status = EnvelopeStatus::Ok;
	std::string Message;
	T Value{};

	bool Ok() const { return Status == EnvelopeStatus::Ok; }
};

/// The body of a call: the signature (Md5 of the configured key and the envelope), then the envelope
/// 95 c0 <bin Request> c0 <Data> <State>. Throws std::logic_error while no signing key is configured.
std::vector<uint8_t> BuildRequestBody(const Request& request, const NullableBytes& data, const NullableBytes& state);

/// Verifies the signature of a call's body and reads its envelope and header. Never throws for bad input.
EnvelopeResult<DecodedRequest> ReadRequestBody(std::span<const uint8_t> body);

/// The body of a reply: the envelope 95 c0 c0 <bin Response> <Data> c0, with no signature.
std::vector<uint8_t> BuildReplyBody(const Response& response, const NullableBytes& data);

/// Reads a reply body: the envelope, then the Response from its bin member. Nil or absent Response bytes fail with
/// MissingHeader. Never throws for bad input.
EnvelopeResult<DecodedReply> ReadReplyBody(std::span<const uint8_t> body);

} // namespace S
