#pragma once

#include "backend/client/RequestQueue.h"
#include "backend/client/ServerLog.h"

#include <filesystem>
#include <string>

namespace TavrikLib
{
class Config;
}

namespace TavrikLib::Backend
{

/// The queue's settings from the client configuration: local-state and offline switches, the debug capture, the
/// backend URL and the shared-logic CRC (0 while the configuration has no shared config).
RequestQueueSettings MakeRequestQueueSettings(const Config& config, std::string deviceId,
                                              std::filesystem::path dataDirectory);

/// The remote log's settings from the client configuration.
ServerLogSettings MakeServerLogSettings(const Config& config, std::string buildVersion,
                                        std::filesystem::path dataDirectory);

} // namespace TavrikLib::Backend
