#pragma once

#include "backend/client/RequestQueue.h"
#include "backend/client/ServerLog.h"

#include <filesystem>
#include <string>

namespace TavrikLib
{
class Config;
}

namespace Zarnok
{

/// Name of the game in every remote-log message.
inline constexpr const char* ServerLogGameName = "Zarnok";

/// The request queue's settings from the client configuration: local-state and offline switches, the debug capture,
/// the backend URL and the shared-logic CRC (0 while the configuration has no shared config).
TavrikLib::Backend::RequestQueueSettings MakeRequestQueueSettings(const TavrikLib::Config& config, std::string deviceId,
                                                                  std::filesystem::path dataDirectory);

/// The remote log's settings from the client configuration, under the game name ServerLogGameName.
TavrikLib::Backend::ServerLogSettings MakeServerLogSettings(const TavrikLib::Config& config, std::string buildVersion,
                                                            std::filesystem::path dataDirectory);

} // namespace Zarnok
