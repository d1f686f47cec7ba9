#pragma once

#include "servers/backend/internal/ProfileStore.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace servers::backend::internal
{

/// Rows of one remote-log post, or why it was refused.
struct RemoteLogParse
{
	std::vector<RemoteLogRow> Rows;
	/// Empty when the post was well formed.
	std::string Error;
};

/// Most rows one post may carry.
inline constexpr std::size_t MaxRemoteLogRows = 10000;

/// Reads a "WriteLog.ashx" post: {"Messages": [{"Time", "Message", "Tag", "Type", "PlayerId", "Game", ...}]}.
/// Every message needs a string "Message"; the other members are optional but must have their type (strings,
/// "Type" an integer). Anything else, or more than MaxRemoteLogRows messages, is an error and gives no rows.
RemoteLogParse ParseLogMessages(std::string_view json);

/// Reads a "CountLogError.ashx" post: {"Game": string, "Errors": [string, ...]}, with the same limits.
RemoteLogParse ParseEngineErrors(std::string_view json);

} // namespace servers::backend::internal
