/*
 * Copies the client configuration, field by field, into the plain settings structs that the
 * request queue and the remote log are made from. The device id, build version and data directory
 * come from the caller by value and are moved in, so the results share no strings or paths with
 * the arguments.
 */
#include "shell/startup/BackendClientSettings.h"

#include "shell/core/Config.h"

namespace Zarnok
{

TavrikLib::Backend::RequestQueueSettings MakeRequestQueueSettings(const TavrikLib::Config& config, std::string deviceId,
                                                                  std::filesystem::path dataDirectory)
{
	TavrikLib::Backend::RequestQueueSettings settings;
	settings.UseLocalState = config.UseLocalState;
	settings.EnableOfflineSharedLogic = config.EnableOfflineSharedLogic;
	settings.DebugWriteRequestsOnDisk = config.DebugWriteRequestsOnDisk;
	settings.BaseUrl = config.DynamicURL;
	// SharedConfig may be null, so it is tested before the read and a CRC of 0 stands for its
	// absence.
	settings.SharedLogicCrc = config.SharedConfig ? config.SharedConfig->SharedLogicCrc : 0;
	settings.DeviceId = std::move(deviceId);
	settings.DataDirectory = std::move(dataDirectory);
	return settings;
}

TavrikLib::Backend::ServerLogSettings MakeServerLogSettings(const TavrikLib::Config& config, std::string buildVersion,
                                                            std::filesystem::path dataDirectory)
{
	TavrikLib::Backend::ServerLogSettings settings;
	settings.LogServerEnabled = config.LogServerEnabled;
	settings.LogServer = config.LogServer;
	settings.GameName = ServerLogGameName;
	settings.BuildVersion = std::move(buildVersion);
	settings.DataDirectory = std::move(dataDirectory);
	return settings;
}

} // namespace Zarnok
