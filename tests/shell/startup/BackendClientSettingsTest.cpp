/*
 * Checks that client settings built from a filled-in Config carry its values over, first for the
 * request queue and then for the server log. One Config is changed step by step, so later checks
 * depend on earlier assignments.
 */
#include "shell/startup/BackendClientSettings.h"

#include "shell/core/Config.h"

#include <gtest/gtest.h>

namespace Zarnok
{
namespace
{

using TavrikLib::Config;
using TavrikLib::SharedConfig;
using TavrikLib::Backend::RequestQueueSettings;
using TavrikLib::Backend::ServerLogSettings;

TEST(BackendClientSettings, CopiesTheSwitchesUrlsAndCrcFromTheConfiguration)
{
	Config config;
	// The two switches get opposite values, so swapping them in the mapping would fail the checks
	// below.
	config.UseLocalState = false;
	config.EnableOfflineSharedLogic = true;
	config.DynamicURL = "https://backend.example/api";
	config.LogServerEnabled = true;
	config.LogServer = "https://log.example/";
	RequestQueueSettings queue = MakeRequestQueueSettings(config, "device", "/data");
	EXPECT_FALSE(queue.UseLocalState);
	EXPECT_TRUE(queue.EnableOfflineSharedLogic);
	EXPECT_FALSE(queue.DebugWriteRequestsOnDisk); // capture stays off unless configured
	EXPECT_EQ(queue.BaseUrl, "https://backend.example/api");
	// Nothing has been assigned to config.SharedConfig yet; the CRC is expected to be 0 in that
	// case.
	EXPECT_EQ(queue.SharedLogicCrc, 0u);

	auto shared = std::make_shared<SharedConfig>();
	// This value exceeds 2147483647, the signed 32-bit maximum, so truncation to fewer bits would
	// show.
	shared->SharedLogicCrc = 0xdeadbeef;
	config.SharedConfig = shared;
	EXPECT_EQ(MakeRequestQueueSettings(config, "device", "/data").SharedLogicCrc, 0xdeadbeefu);

	const ServerLogSettings log = MakeServerLogSettings(config, "1.0", "/data");
	EXPECT_TRUE(log.LogServerEnabled);
	EXPECT_EQ(log.LogServer, "https://log.example/");
	EXPECT_EQ(log.BuildVersion, "1.0");
	EXPECT_EQ(log.GameName, ServerLogGameName) << "an unnamed game would warn on every message";
}

} // namespace
} // namespace Zarnok
