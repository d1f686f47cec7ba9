/*
 * Copies values from the client configuration into the plain settings structs of the request queue
 * and the remote log, so those two do not read the configuration themselves.
 */
#include "backend/client/ClientSettings.h"

#include "shell/Config.h"

namespace TavrikLib::Backend
{

RequestQueueSettings MakeRequestQueueSettings(const Config& config, std::string deviceId,
                                              std::filesystem::path dataDirectory)
{
	// NetworkId and MaxCaptureBytes, which RequestQueue also reads from these settings, are not
	// filled in here and keep whatever a new RequestQueueSettings holds.
	RequestQueueSettings settings;
	settings.UseLocalState = config.UseLocalState;
	settings.EnableOfflineSharedLogic = config.EnableOfflineSharedLogic;
	settings.DebugWriteRequestsOnDisk = config.DebugWriteRequestsOnDisk;
	settings.BaseUrl = config.DynamicURL;
	settings.SharedLogicCrc = config.SharedConfig ? config.SharedConfig->SharedLogicCrc : 0;
	settings.DeviceId = std::move(deviceId);
	settings.DataDirectory = std::move(dataDirectory);
	return settings;
}

ServerLogSettings MakeServerLogSettings(const Config& config, std::string buildVersion,
                                        std::filesystem::path dataDirectory)
{
	ServerLogSettings settings;
	settings.LogServerEnabled = config.LogServerEnabled;
	settings.LogServer = config.LogServer;
	settings.BuildVersion = std::move(buildVersion);
	settings.DataDirectory = std::move(dataDirectory);
	return settings;
}

} // namespace TavrikLib::Backend
