#pragma once

#include "platform/core/ConfigAsset.h"
#include "shell/core/IDependent.h"
#include "shell/core/SharedConfig.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib
{

/// One room-server endpoint.
struct RoomServerDescription
{
	std::string Name;
	/// The server's address.
	std::string Uri;
	std::int32_t Port = 0;

	/// The text form: Uri.
	const std::string& ToString() const { return Uri; }
};

/// The client configuration: where the backend and the remote log are, how recorded commands are batched and
/// synchronised, which room servers matchmaking uses, and whether the client plays on a local profile only. A
/// configuration asset (fields in declaration order, defaults as below); SharedConfig is read when the container
/// injects it. Fields marked "carried" are part of the stored form and are not interpreted.
class Config : public platform::core::ConfigAsset, public DependencyInjectionCore::IDependent
{
public:
	/// The name of the configuration file this one was made from; carried, and kept out of the JSON form (the asset
	/// file and MergeWith neither read nor write it).
	const std::string& CurrentConfigFile() const { return currentConfigFile; }

	/// The profile lives in the local storage only and nothing is sent to the backend.
	bool UseLocalState = true;
	bool IsInExperimentalGroup = false; // carried
	/// Requests are also captured in a local file.
	bool DebugWriteRequestsOnDisk = false;
	bool UseJsonSerialization = false; // carried
	/// A batch is considered right after each command.
	bool DontPackMultipleCommands = false;
	/// A batch is due when at least this many commands are recorded.
	std::int32_t CommandsBatchSize = 1;
	/// A batch is due when more than this many seconds passed since the last synchronisation.
	float CommandsSyncTimeout = 0.0f;
	/// Recorded commands go to the local storage and stay until the backend confirms them.
	bool EnableOfflineSharedLogic = false;
	bool DontCheckDefinitionsEquality = false; // carried
	bool EnableMultiInstance = false;          // carried
	/// Backend base URL: a request goes to DynamicURL + "/" + method name.
	std::string DynamicURL = "http://localhost:50626/api";
	std::string ConfigOverrideBaseURL = "http://localhost/config"; // carried
	bool UseMatchmaker = false;                                    // carried
	std::string MatchmakerURL = "http://localhost:8500";           // carried
	/// Set by OnInjected from the text asset "sharedConfig"; none when that is missing or does not parse.
	std::shared_ptr<const TavrikLib::SharedConfig> SharedConfig;
	std::string RoomServerVersion = "pc_1.10.107dev"; // carried
	/// The room-server plug-in a created room asks for.
	std::string RoomPluginVersion = "v0.29.4";
	/// Matchmaking connects to the first entry.
	std::vector<RoomServerDescription> RoomServers = {{"EU", "eu.rooms.zarnok.example", 5055},
	                                                  {"US", "us.rooms.zarnok.example", 5055}};
	/// The remote diagnostic log is on.
	bool LogServerEnabled = false;
	/// The remote log's base URL, followed by "WriteLog.ashx" or "CountLogError.ashx".
	std::string LogServer;
	/// The remote log also collects the engine's error messages.
	bool LogCollectEngineErrors = false;
	std::string AssetBundleUrl;                               // carried
	std::string EditorAssetBundleUrl;                         // carried
	bool LoadBundlesFromFileSystem = false;                   // carried
	bool DontLoadAssetBundles = false;                        // carried
	bool LoadBundlesFromStreamingAssets = false;              // carried
	std::int32_t BundlesVersion = 0;                          // carried
	std::string SupportEmail = "support@zarnok.example";      // carried
	bool FriendsServerEnabled = false;                        // carried
	std::string FriendsServerUrl = "tcp://localhost:9001";    // carried
	bool ClansServerEnabled = false;                          // carried
	std::string ClansServerUrl = "tcp://localhost:10000";     // carried
	bool UseEngineMicrophoneApi = false;                      // carried
	bool UseVoiceDetector = false;                            // carried
	std::vector<std::string> LoadBalancingIP = {"127.0.0.1"}; // carried

	/// Reads the text asset "sharedConfig" into SharedConfig and logs the text. A missing asset logs the error
	/// "sharedConfig.json not found in resources folder!"; a text that does not parse logs through ParseError. In
	/// both cases SharedConfig keeps its value.
	void OnInjected() override;

	/// Writes the members that the JSON object names onto this configuration (by field name, as in the asset's
	/// file), leaving the others as they are. Throws std::invalid_argument listing what does not read (malformed
	/// text, an unknown member, a value of the wrong kind); the configuration is then unchanged.
	void MergeWith(std::string_view json);

	/// Writes "Can't parse " + configName + " " + the error's message to the engine log as an error.
	static void ParseError(const std::exception& error, std::string_view configName);

	/// Registers RoomServerDescription and Config as document types (once; later calls do nothing).
	static void RegisterTypes();

private:
	std::string currentConfigFile = "config.development";
};

} // namespace TavrikLib
