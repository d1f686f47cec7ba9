/*
 * Checks how the client's start-up settings are read, merged and refused. The fixture registers
 * the container first; a test then writes sharedConfig.json and Singleton/ZarnokConfig.json under
 * a temporary root and calls ClientConfiguration::Require, which returns the ZarnokConfig or
 * throws ConfigurationError. SharedConfig::FromJson, ZarnokConfig::MergeWith and EndpointProblem
 * are also tested on their own. A test that rewrites a file after a read has to clear the matching
 * resource or asset cache before it asks again.
 */
#include "shell/core/ClientConfiguration.h"

#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "shell/core/Config.h"
#include "shell/core/SharedConfig.h"
#include "shell/core/ZarnokConfig.h"
#include "tests/platform/core/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using DependencyInjectionCore::Container;
using platform::core::LogLevel;
using TavrikLib::SharedConfig;
using Zarnok::ClientConfiguration;
using Zarnok::ConfigurationError;
using Zarnok::ZarnokConfig;

// The CRC is above the signed 32-bit maximum of 2147483647 but fits 32 unsigned bits, and
// SaveVersion differs from the default 45, so a wrong type or an unread member shows.
constexpr std::string_view ValidSharedConfig =
	R"({"SaveVersion": 46, "SharedLogicCrc": 4000000000, "SharedLogicVersion": 3, "DefinitionsVersion": 9})";

TEST(SharedConfig, ReadsNamedMembersKeepsDefaultsAndRefusesBadNumbers)
{
	const SharedConfig full = SharedConfig::FromJson(ValidSharedConfig);
	EXPECT_EQ(full.SaveVersion, 46);
	EXPECT_EQ(full.SharedLogicCrc, 4000000000u);
	EXPECT_EQ(full.SharedLogicVersion, 3u);
	EXPECT_EQ(full.DefinitionsVersion, 9u);

	// An unknown member is skipped here, whereas ZarnokConfig::MergeWith refuses one.
	const SharedConfig partial = SharedConfig::FromJson(R"({"DefinitionsVersion": 2, "Comment": "ignored"})");
	EXPECT_EQ(partial.SaveVersion, 45);
	EXPECT_EQ(partial.SharedLogicCrc, 0u);
	EXPECT_EQ(partial.DefinitionsVersion, 2u);

	// Two of the numbers sit one past their range: 4294967296 is 2^32 for the unsigned CRC and
	// 2147483648 is 2^31 for the signed SaveVersion. A fraction, a negative CRC, a quoted number,
	// a top level that is no object and cut-off text are refused too.
	for (const char* bad :
	     {"", "[1, 2]", "{\"SaveVersion\": 1.5}", "{\"SharedLogicCrc\": -1}", "{\"SharedLogicCrc\": 4294967296}",
	      "{\"SaveVersion\": 2147483648}", "{\"DefinitionsVersion\": \"7\"}", "{\"SaveVersion\": 1"})
	{
		EXPECT_THROW(SharedConfig::FromJson(bad), std::invalid_argument) << bad;
	}
}

TEST(SharedConfig, VersionIsTheCrcXorTheDefinitionsVersion)
{
	SharedConfig config;
	// Per byte from the top: 00^00=00, 00^FF=FF, FF^00=FF, FF^FF=00. Adding the two would give
	// 0x010000FE and OR 0x00FFFFFF, so the values tell XOR from both.
	config.SharedLogicCrc = 0x0000FFFF;
	config.DefinitionsVersion = 0x00FF00FF;
	EXPECT_EQ(config.Version(), 0x00FFFF00u);
}

TEST(ClientConfiguration, OnlyHttpsOrLoopbackHttpMayCarryRequests)
{
	struct Case
	{
		std::string url;
		bool accepted;
	};
	const std::vector<Case> cases = {
		{"https://api.zarnok.example/api", true},
		{"https://api.zarnok.example:8443", true},
		{"http://127.0.0.1:8080/api", true},
		{"http://127.1.2.3", true},
		{"http://localhost:50626/api", true},
		{"http://[::1]:8080/", true},
		{"http://api.zarnok.example/api", false},
		{"http://127.0.0.1.evil.example/", false},
		{"http://127.evil.example/", false},
		{"http://127.0.0.256/", false},
		{"http://user@127.0.0.1/", false},
		{"https://", false},
		{"ftp://127.0.0.1/", false},
		{"", false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(ClientConfiguration::EndpointProblem(c.url).empty(), c.accepted) << c.url;
	}
}

/// A temporary resource root with the container registrations of the start-up.
class ClientConfigurationTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		// The test has written no file yet at this point, so registration can't depend on one;
		// reading has to wait until a test resolves or calls Require.
		ClientConfiguration::Register(container);
	}

	void WriteSharedConfig() { root.Write("sharedConfig.json", ValidSharedConfig); }

	// Members are destroyed in reverse order, so the container goes first, while the root and the
	// log still exist.
	platform::core::resource_testing::TemporaryRoot root;
	platform::core::LogCapture log;
	Container container;
};

TEST_F(ClientConfigurationTest, TheAssetSetsTheMembersItNamesAndTheOthersKeepTheirDefaults)
{
	WriteSharedConfig();
	root.Write("Singleton/ZarnokConfig.json", R"({"type": "ZarnokConfig", "UseLocalState": false,
		"DynamicURL": "https://api.zarnok.example/api", "CommandsBatchSize": 10, "CommandsSyncTimeout": 2.5,
		"RoomServers": [{"Name": "Local", "Uri": "127.0.0.1", "Port": 5056}], "startMatchTimeout": 12})");
	ZarnokConfig& config = ClientConfiguration::Require(container);
	EXPECT_FALSE(config.UseLocalState);
	EXPECT_EQ(config.DynamicURL, "https://api.zarnok.example/api");
	EXPECT_EQ(config.CommandsBatchSize, 10);
	EXPECT_EQ(config.CommandsSyncTimeout, 2.5f);
	ASSERT_EQ(config.RoomServers.size(), 1u);
	EXPECT_EQ(config.RoomServers[0].ToString(), "127.0.0.1");
	EXPECT_EQ(config.RoomServers[0].Port, 5056);
	EXPECT_EQ(config.StartMatchTimeout(), 12);
	// Not named: the defaults.
	EXPECT_EQ(config.RoomPluginVersion, "v0.29.4");
	EXPECT_FALSE(config.LogServerEnabled);
	EXPECT_EQ(config.LoadBalancingIP, (std::vector<std::string>{"127.0.0.1"}));
	ASSERT_NE(config.SharedConfig, nullptr);
	EXPECT_EQ(config.SharedConfig->DefinitionsVersion, 9u);
	EXPECT_TRUE(log.Contains(LogLevel::Info, "\"SharedLogicCrc\": 4000000000"));
}

TEST_F(ClientConfigurationTest, MergeWithChangesOnlyTheNamedMembersOrNothing)
{
	ZarnokConfig::RegisterTypes();
	ZarnokConfig config;
	config.LogServer = "https://log.example/";
	config.MergeWith(R"({"CommandsBatchSize": 12})");
	ZarnokConfig expected;
	expected.LogServer = "https://log.example/";
	expected.CommandsBatchSize = 12;
	EXPECT_EQ(config.CommandsBatchSize, 12);
	EXPECT_EQ(config.LogServer, expected.LogServer);
	EXPECT_EQ(config.UseLocalState, expected.UseLocalState);
	EXPECT_EQ(config.DynamicURL, expected.DynamicURL);
	EXPECT_EQ(config.RoomServers.size(), 2u);
	EXPECT_EQ(config.StartMatchTimeout(), 30);

	config.MergeWith(R"({"UseLocalState": false, "RoomServers": [{"Name": "Local", "Uri": "127.0.0.1", "Port": 1}],
	                     "startMatchTimeout": 5})");
	EXPECT_FALSE(config.UseLocalState);
	// A merged list replaces the old one: two default servers and one named give 1, not 3.
	ASSERT_EQ(config.RoomServers.size(), 1u);
	EXPECT_EQ(config.RoomServers[0].Port, 1);
	EXPECT_EQ(config.StartMatchTimeout(), 5);
	EXPECT_EQ(config.CommandsBatchSize, 12);

	// A text that does not read changes nothing, not even the members before the bad one.
	for (const char* bad : {R"({"DynamicURL": "https://x.example", "CommandsBatchSize": "ten"})",
	                        R"({"DynamicURL": "https://x.example", "NoSuchMember": 1})", R"([1])", R"({"x": )"})
	{
		EXPECT_THROW(config.MergeWith(bad), std::invalid_argument) << bad;
		EXPECT_EQ(config.DynamicURL, expected.DynamicURL) << bad;
		// 12 comes from the first merge, not from the defaults, so a failed merge that reset the
		// object would be caught as well.
		EXPECT_EQ(config.CommandsBatchSize, 12) << bad;
	}
}

TEST_F(ClientConfigurationTest, TheCurrentConfigFileStaysOutOfTheJsonForm)
{
	ZarnokConfig::RegisterTypes();
	ZarnokConfig config;
	EXPECT_EQ(config.CurrentConfigFile(), "config.development");
	// The valid CommandsBatchSize next to the refused name is dropped with it, so the value stays
	// at the default 1.
	EXPECT_THROW(config.MergeWith(R"({"currentConfigFile": "config.production", "CommandsBatchSize": 3})"),
	             std::invalid_argument);
	EXPECT_EQ(config.CurrentConfigFile(), "config.development");
	EXPECT_EQ(config.CommandsBatchSize, 1);

	WriteSharedConfig();
	root.Write("Singleton/ZarnokConfig.json", R"({"type": "ZarnokConfig", "currentConfigFile": "config.production"})");
	EXPECT_THROW(ClientConfiguration::Require(container), ConfigurationError);
}

TEST_F(ClientConfigurationTest, ConfigAndZarnokConfigAreOneObjectInjectedOnce)
{
	WriteSharedConfig();
	root.Write("Singleton/ZarnokConfig.json", R"({"type": "ZarnokConfig"})");
	const std::shared_ptr<TavrikLib::Config> config = container.Resolve<TavrikLib::Config>();
	const std::shared_ptr<ZarnokConfig> zarnok = container.Resolve<ZarnokConfig>();
	ASSERT_NE(config, nullptr);
	// The cast compares addresses as Config pointers, since a base part need not start at the
	// address of the whole object.
	EXPECT_EQ(config.get(), static_cast<TavrikLib::Config*>(zarnok.get()));
	EXPECT_EQ(zarnok->StartMatchTimeout(), 30);
	EXPECT_EQ(&ClientConfiguration::Require(container), zarnok.get());
	// The shared configuration was read (and its text logged) once.
	const std::vector<platform::core::LogMessage> lines = log.Messages();
	// Two resolves and one Require have run by now, and still only one line may carry the text.
	EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
	                        [](const platform::core::LogMessage& line)
	                        { return line.Message.find("SharedLogicCrc") != std::string::npos; }),
	          1);
}

TEST_F(ClientConfigurationTest, AMissingAssetPlaysLocallyOnDefaultsAndABrokenOneStopsTheStartUp)
{
	WriteSharedConfig();
	// With the asset absent, Require logs an error and returns defaults rather than throwing; the
	// shared configuration is still loaded.
	ZarnokConfig& defaults = ClientConfiguration::Require(container);
	EXPECT_TRUE(defaults.UseLocalState);
	EXPECT_EQ(defaults.CommandsBatchSize, 1);
	EXPECT_EQ(defaults.StartMatchTimeout(), 30);
	EXPECT_NE(defaults.SharedConfig, nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "The client configuration \"Singleton/ZarnokConfig\" is missing: "
	                                          "playing on the local profile with the default configuration"));

	for (const char* broken :
	     {R"({"type": "ZarnokConfig", "CommandsBatchSize": "ten"})", R"({"type": "ZarnokConfig", "NoSuchMember": 1})",
	      R"({"type": "Config"})", R"({"type": "ZarnokConfig")"})
	{
		root.Write("Singleton/ZarnokConfig.json", broken);
		// All texts go to the same path, so without clearing the cache an earlier result could be
		// served. The container is the one that already gave out defaults: a broken asset has to
		// stop Require even then.
		platform::core::ConfigAssets::ClearCache();
		try
		{
			ClientConfiguration::Require(container);
			ADD_FAILURE() << "a broken configuration was accepted: " << broken;
		}
		catch (const ConfigurationError& error)
		{
			EXPECT_NE(std::string(error.what()).find("Singleton/ZarnokConfig"), std::string::npos) << error.what();
		}
	}
}

TEST_F(ClientConfigurationTest, AMissingOrUnreadableSharedConfigStopsTheStartUp)
{
	root.Write("Singleton/ZarnokConfig.json", R"({"type": "ZarnokConfig"})");
	EXPECT_THROW(ClientConfiguration::Require(container), ConfigurationError);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "sharedConfig.json not found in resources folder!"));

	// A new container has resolved nothing yet, and clearing the resource cache below lets the
	// file that was missing before be looked up again.
	Container second;
	ClientConfiguration::Register(second);
	root.Write("sharedConfig.json", R"({"SaveVersion": "x"})");
	platform::core::Resources::ClearCache();
	EXPECT_THROW(ClientConfiguration::Require(second), ConfigurationError);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't parse sharedConfig.json member \"SaveVersion\""));
	// Resolving directly still yields the config, with a null SharedConfig; Require is what turns
	// that state into an exception, so start-up code must go through it.
	EXPECT_EQ(second.Resolve<ZarnokConfig>()->SharedConfig, nullptr);
}

TEST_F(ClientConfigurationTest, AddressesTheClientSendsToMustBeSafe)
{
	WriteSharedConfig();
	// The members text is spliced in after the type. The same http log address is accepted or
	// refused depending on LogServerEnabled, so the address of a disabled log server is not held
	// to the rule.
	struct Case
	{
		std::string members;
		bool accepted;
	};
	const std::vector<Case> cases = {
		{R"("DynamicURL": "http://backend.zarnok.example/api")", false},
		{R"("LogServerEnabled": true, "LogServer": "http://logs.zarnok.example/")", false},
		{R"("LogServerEnabled": false, "LogServer": "http://logs.zarnok.example/")", true},
		{R"("LogServerEnabled": true, "LogServer": "https://logs.zarnok.example/")", true},
		{R"("RoomServers": [{"Name": "X", "Uri": "127.0.0.1", "Port": 0}])", false},
		{R"("RoomServers": [{"Name": "X", "Uri": "", "Port": 5055}])", false},
	};
	for (const Case& c : cases)
	{
		root.Write("Singleton/ZarnokConfig.json", R"({"type": "ZarnokConfig", )" + c.members + "}");
		platform::core::ConfigAssets::ClearCache();
		Container fresh;
		ClientConfiguration::Register(fresh);
		if (c.accepted)
		{
			EXPECT_NO_THROW(ClientConfiguration::Require(fresh)) << c.members;
		}
		else
		{
			EXPECT_THROW(ClientConfiguration::Require(fresh), ConfigurationError) << c.members;
		}
	}
}

TEST_F(ClientConfigurationTest, TheShippedDataPlaysLocallyAgainstALoopbackBackendAndTheEmbeddedRoom)
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	// Replaces the temporary root by the data directory of the source tree; without
	// ZARNOK_SOURCE_DIR the test must run from the directory that holds data.
	platform::core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
	ZarnokConfig& config = ClientConfiguration::Require(container);
	EXPECT_TRUE(config.UseLocalState);
	EXPECT_TRUE(config.DynamicURL.starts_with("http://127.0.0.1:"));
	// The class default names two servers, so the asset must set an empty list itself.
	EXPECT_TRUE(config.RoomServers.empty()) << "no room server named: raids run on the room service in the client";
	ASSERT_NE(config.SharedConfig, nullptr);
	EXPECT_EQ(config.SharedConfig->SaveVersion, 45);
}

} // namespace
