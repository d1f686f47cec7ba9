/*
 * Builds a one-line log summary of a reply. Two helpers reduce byte and text members to their
 * sizes, so their contents never enter the string.
 */
#include "backend/protocol/Response.h"

namespace S
{

namespace
{

// Keeps null apart from empty: an absent member gives "null", an empty one "0 bytes".
std::string Size(const NullableBytes& bytes)
{
	return bytes ? std::to_string(bytes->size()) + " bytes" : "null";
}

std::string Length(const NullableString& text)
{
	return text ? std::to_string(text->size()) + " chars" : "null";
}

} // namespace

std::string DescribeForLog(const Response& response)
{
	// New members holding tokens, profiles or free text should go through Size or Length too. For
	// the definitions only the version is printed, or "null" without them.
	return "Response{code " + std::to_string(static_cast<int32_t>(response.ResponseCode)) + ", session " +
	       std::to_string(response.SessionId) + ", timestamp " + std::to_string(response.Timestamp) + ", shortId " +
	       std::to_string(response.ShortId) + ", playerId " + Size(response.PlayerId) + ", profile " +
	       Size(response.ActualUserProfile) + ", token " + Size(response.Token) + ", inbox " + Size(response.Inbox) +
	       ", stackTrace " + Length(response.ServerStackTrace) + ", debugInfo " + Length(response.DebugInfo) +
	       ", defs " + (response.DefsData ? std::to_string(response.DefsData->Version) : std::string("null")) + "}";
}

} // namespace S
