/*
 * Fills the client configuration from two sources and describes its fields to the document system.
 * RegisterTypes binds JSON names to members, and MergeWith relies on those bindings to write
 * values onto an existing object. OnInjected adds SharedConfig from a text asset of its own. The
 * two report failure differently: OnInjected logs and returns normally, while MergeWith throws.
 */
#include "shell/core/Config.h"

#include "platform/core/ConfigAssets.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/TextAsset.h"

#include <stdexcept>

namespace TavrikLib
{

void Config::OnInjected()
{
	std::shared_ptr<const platform::core::TextAsset> text =
		platform::core::Resources::Load<platform::core::TextAsset>("sharedConfig");
	// Returning without an exception lets the injection finish. ClientConfiguration::Require later
	// turns the unset SharedConfig into a start-up error.
	if (text == nullptr)
	{
		platform::core::Log::Error("sharedConfig.json not found in resources folder!");
		return;
	}
	// Versions only: the text holds nothing secret.
	platform::core::Log::Info(text->Text());
	try
	{
		// FromJson finishes before the pointer is assigned, so an exception from it leaves the
		// previous SharedConfig in place. Holders of the old pointer keep their object after a
		// successful assignment too.
		SharedConfig = std::make_shared<const TavrikLib::SharedConfig>(TavrikLib::SharedConfig::FromJson(text->Text()));
	}
	catch (const std::exception& error)
	{
		ParseError(error, "sharedConfig.json");
	}
}

void Config::MergeWith(std::string_view json)
{
	// Populate returns its problems as a list, so one exception can name them all instead of
	// stopping at the first.
	const std::vector<std::string> errors = platform::core::ConfigAssets::Populate(*this, json);
	if (errors.empty())
	{
		return;
	}
	std::string message = "The configuration text does not merge:";
	for (const std::string& error : errors)
	{
		message += " " + error + ";";
	}
	// Drops the semicolon after the last error: errors "a" and "b" end the message with " a; b".
	// At least one error was appended, because the empty case has already returned.
	message.pop_back();
	throw std::invalid_argument(message);
}

void Config::ParseError(const std::exception& error, std::string_view configName)
{
	platform::core::Log::Error("Can't parse " + std::string(configName) + " " + error.what());
}

void Config::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// Config is registered last, so finding it means that RoomServerDescription has been
	// registered as well.
	if (platform::runtime::TypeRegistry::Of<Config>() != nullptr)
	{
		return;
	}
	// The record comes before Config so that its description exists when the RoomServers field, a
	// list of it, is described.
	DocumentTypes::RegisterRecord<RoomServerDescription>("RoomServerDescription", "TavrikLib.RoomServerDescription")
		.Field("Name", &RoomServerDescription::Name)
		.Field("Uri", &RoomServerDescription::Uri)
		.Field("Port", &RoomServerDescription::Port);
	// The strings are the keys that stored files and merged texts use, so changing one makes
	// existing documents name an unknown member. A new member needs a line here to be readable
	// from JSON. SharedConfig is left out on purpose of its source: it comes from OnInjected, not
	// from this asset's fields.
	DocumentTypes::RegisterConfigAsset<Config>("Config", "TavrikLib.Config")
		.Interface<DependencyInjectionCore::IDependent>()
		.Field("UseLocalState", &Config::UseLocalState)
		.Field("IsInExperimentalGroup", &Config::IsInExperimentalGroup)
		.Field("DebugWriteRequestsOnDisk", &Config::DebugWriteRequestsOnDisk)
		.Field("UseJsonSerialization", &Config::UseJsonSerialization)
		.Field("DontPackMultipleCommands", &Config::DontPackMultipleCommands)
		.Field("CommandsBatchSize", &Config::CommandsBatchSize)
		.Field("CommandsSyncTimeout", &Config::CommandsSyncTimeout)
		.Field("EnableOfflineSharedLogic", &Config::EnableOfflineSharedLogic)
		.Field("DontCheckDefinitionsEquality", &Config::DontCheckDefinitionsEquality)
		.Field("EnableMultiInstance", &Config::EnableMultiInstance)
		.Field("DynamicURL", &Config::DynamicURL)
		.Field("ConfigOverrideBaseURL", &Config::ConfigOverrideBaseURL)
		.Field("UseMatchmaker", &Config::UseMatchmaker)
		.Field("MatchmakerURL", &Config::MatchmakerURL)
		.Field("RoomServerVersion", &Config::RoomServerVersion)
		.Field("RoomPluginVersion", &Config::RoomPluginVersion)
		.Field("RoomServers", &Config::RoomServers)
		.Field("LogServerEnabled", &Config::LogServerEnabled)
		.Field("LogServer", &Config::LogServer)
		.Field("LogCollectEngineErrors", &Config::LogCollectEngineErrors)
		.Field("AssetBundleUrl", &Config::AssetBundleUrl)
		.Field("EditorAssetBundleUrl", &Config::EditorAssetBundleUrl)
		.Field("LoadBundlesFromFileSystem", &Config::LoadBundlesFromFileSystem)
		.Field("DontLoadAssetBundles", &Config::DontLoadAssetBundles)
		.Field("LoadBundlesFromStreamingAssets", &Config::LoadBundlesFromStreamingAssets)
		.Field("BundlesVersion", &Config::BundlesVersion)
		.Field("SupportEmail", &Config::SupportEmail)
		.Field("FriendsServerEnabled", &Config::FriendsServerEnabled)
		.Field("FriendsServerUrl", &Config::FriendsServerUrl)
		.Field("ClansServerEnabled", &Config::ClansServerEnabled)
		.Field("ClansServerUrl", &Config::ClansServerUrl)
		.Field("UseEngineMicrophoneApi", &Config::UseEngineMicrophoneApi)
		.Field("UseVoiceDetector", &Config::UseVoiceDetector)
		.Field("LoadBalancingIP", &Config::LoadBalancingIP);
}

} // namespace TavrikLib
