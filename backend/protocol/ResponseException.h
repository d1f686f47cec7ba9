#pragma once

#include "backend/protocol/BackendEnums.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace S
{

/// Aborts a shared-logic command with a backend result code. Carries no message text of its own (what() is the
/// fixed "ResponseException").
class ResponseException : public std::runtime_error
{
public:
	explicit ResponseException(S::ResponseCode code) : std::runtime_error("ResponseException"), responseCode(code) {}
	ResponseException(S::ResponseCode code, std::string debugMessage)
		: std::runtime_error("ResponseException")
		, responseCode(code)
		, debug(std::move(debugMessage))
	{
	}

	S::ResponseCode ResponseCode() const { return responseCode; }
	/// Null when not given.
	const std::optional<std::string>& DebugMessage() const { return debug; }

private:
	S::ResponseCode responseCode;
	std::optional<std::string> debug;
};

} // namespace S
