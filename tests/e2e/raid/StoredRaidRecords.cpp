/*
 * Prepares a client's stored data before a raid test and reads back what the client left on disk
 * after it. Setup runs shared logic commands through a start-up stack in the test's own process
 * and patches the room server into a copied configuration. Afterwards the profile viewer turns the
 * store into JSON modules, which the equipment and result readers take as input, while the event
 * readers parse the analytics record directly. Setup functions assert fatally, which ends only the
 * function itself, so callers have to check for fatal failures.
 */
#include "tests/e2e/raid/StoredRaidRecords.h"

#include "platform/runtime/Files.h"
#include "platform/services/Analytics.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/processor/CommandProcessor.h"
#include "shared_logic/modules/CommandRecords.h"
#include "shell/core/Config.h"
#include "shell/core/SharedConfig.h"
#include "shell/startup/SharedLogicStack.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "tools/profile_viewer/ProfileViewerCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace RaidTest
{

void StorePlayerPastTheTutorial(const std::filesystem::path& userDir, const std::filesystem::path& designData,
                                int matches)
{
	StorePlayerPastTheTutorialThen(userDir, designData, matches, [](TavrikLib::SharedLogic::SharedLogicCore&) {});
}

void StorePlayerPastTheTutorialThen(const std::filesystem::path& userDir, const std::filesystem::path& designData,
                                    int matches,
                                    const std::function<void(TavrikLib::SharedLogic::SharedLogicCore&)>& more)
{
	std::filesystem::create_directories(userDir);
	TavrikLib::Config config;
	config.UseLocalState = true;
	config.SharedConfig = std::make_shared<TavrikLib::SharedConfig>(
		TavrikLib::SharedConfig::FromJson(*platform::runtime::ReadAllText(designData / "sharedConfig.json")));
	Zarnok::SharedLogicStack stack;
	Zarnok::SharedLogicStack::Setup setup;
	// The stack gets a plain pointer to config, which is declared before it and so is destroyed
	// after it.
	setup.Configuration = &config;
	setup.Definitions = std::make_shared<Zarnok::Definitions>(
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(designData / "Definitions"));
	setup.DataDirectory = userDir;
	setup.AllowDevelopmentCommands = true;
	stack.Begin(std::move(setup));
	ASSERT_TRUE(stack.IsProfileLoaded());
	// The command facade is static and takes no stack, so this executor decides which profile the
	// commands below change.
	SharedLogicCommand::SetCommandExecutor(stack.Processor().get());
	SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
	for (int match = 0; match < matches; ++match)
	{
		SharedLogicCommand::GameStatisticModule::AddStartedGames();
	}
	more(*stack.Core());
	// The executor is a raw pointer into this local stack; clearing it keeps later commands from
	// reaching a destroyed processor.
	SharedLogicCommand::SetCommandExecutor(nullptr);
	// Commands are buffered, so the ones sent by more have to run before this save to be part of
	// it.
	ASSERT_TRUE(stack.SaveBufferedCommands());
}

void PointClientAt(const std::filesystem::path& dataDir, uint16_t port)
{
	const std::filesystem::path file = dataDir / "Singleton" / "ZarnokConfig.json";
	std::string text = platform::core::ScratchDirectory::ReadFile(file);
	// Matched as literal text, spacing included. After one replacement the empty list is gone, so
	// a second call on the same folder fails the assertion below.
	const std::string empty = R"("RoomServers": [])";
	const std::size_t at = text.find(empty);
	ASSERT_NE(at, std::string::npos);
	text.replace(at, empty.size(),
	             R"("RoomServers": [{"Name": "Test", "Uri": "127.0.0.1", "Port": )" + std::to_string(port) + "}]");
	platform::core::ScratchDirectory::WriteFile(file, text);
}

nlohmann::json StoredProfile(const std::filesystem::path& userDir, const std::filesystem::path& designData)
{
	Zarnok::Tools::ProfileViewerOptions options;
	options.StoreDirectory = userDir;
	options.DesignData = designData;
	std::ostringstream out;
	std::ostringstream error;
	// A fatal assertion cannot be used in a function that returns a value, so a failed run is
	// recorded and parsing still goes on.
	EXPECT_EQ(Zarnok::Tools::RunProfileViewer(options, out, error), 0) << error.str();
	return nlohmann::json::parse(out.str())["modules"];
}

std::vector<std::string> EquippedDefIds(const nlohmann::json& modules)
{
	const nlohmann::json& equipment = modules["EquipmentModule"];
	std::vector<std::string> ids;
	for (const nlohmann::json& slot : equipment["equipmentSlots"])
	{
		if (slot["EquipmentAllocatedId"].is_null())
		{
			continue;
		}
		// Slots hold only an allocated id, so the item is looked up through every group of
		// equipment, where element 1 of an entry is the item. An id without a match adds nothing.
		for (const nlohmann::json& ofType : equipment["equipment"])
		{
			for (const nlohmann::json& entry : ofType)
			{
				if (entry[1]["AllocatedId"] == slot["EquipmentAllocatedId"])
				{
					ids.push_back(entry[1]["DefId"]);
				}
			}
		}
	}
	return ids;
}

std::vector<std::string> LostDefIds(const nlohmann::json& modules)
{
	std::vector<std::string> ids;
	// This is null rather than an array when nothing was lost, which gives an empty list.
	const nlohmann::json& lost = modules["EquipmentModule"]["lostEquipment"];
	if (lost.is_array())
	{
		for (const nlohmann::json& item : lost)
		{
			ids.push_back(item[1]["DefId"]); // [item type, item]
		}
	}
	return ids;
}

std::vector<std::string> ExtractedEquipmentDefIds(const nlohmann::json& modules)
{
	const nlohmann::json& result = modules["MatchResultsModule"]["lastResult"];
	std::vector<std::string> ids;
	if (!result.is_object())
	{
		return ids;
	}
	for (const nlohmann::json& index : result["extractedEquipmentItemIds"])
	{
		// Entries are positions in itemsInMatch, and negative ones name no item: [2, -1, 0] gives
		// the ids of items 2 and 0, in that order.
		if (index.get<int>() >= 0)
		{
			ids.push_back(result["itemsInMatch"].at(index.get<size_t>())["id"]);
		}
	}
	return ids;
}

void ExpectOneExtractionWith(const nlohmann::json& modules, const std::vector<std::string>& weapons)
{
	EXPECT_EQ(modules["GameStatisticModule"]["TotalExtractions"], 1);
	const nlohmann::json& result = modules["MatchResultsModule"]["lastResult"];
	// Fatal because the lookup by key below needs an object.
	ASSERT_TRUE(result.is_object()) << result;
	EXPECT_EQ(result["extracted"], true);
	EXPECT_EQ(ExtractedEquipmentDefIds(modules), weapons) << result;
	EXPECT_EQ(EquippedDefIds(modules), weapons) << "the extracted weapons are still the player's";
	EXPECT_TRUE(modules["EquipmentModule"]["lostEquipment"].is_null());
}

namespace
{

/// The records of the analytics events named event, oldest first.
std::vector<nlohmann::json> Events(const std::filesystem::path& userDir, const std::string& event)
{
	// A missing file yields no lines and therefore no events, so a count of 0 does not prove that
	// a record was written.
	std::ifstream lines(userDir / platform::services::Analytics::RecordFileName);
	std::vector<nlohmann::json> events;
	for (std::string line; std::getline(lines, line);)
	{
		// Each line is a JSON document of its own; a blank or truncated one makes parse throw.
		nlohmann::json record = nlohmann::json::parse(line);
		if (record.value("kind", "") == "event" && record.value("name", "") == event)
		{
			events.push_back(std::move(record));
		}
	}
	return events;
}

} // namespace

int CountEvents(const std::filesystem::path& userDir, const std::string& event)
{
	return static_cast<int>(Events(userDir, event).size());
}

nlohmann::json LastEventParameters(const std::filesystem::path& userDir, const std::string& event)
{
	const std::vector<nlohmann::json> events = Events(userDir, event);
	nlohmann::json parameters = nlohmann::json::object();
	if (!events.empty())
	{
		// Parameters are stored as name and value pairs: [["PlayersInMatch", 2]] becomes
		// {"PlayersInMatch": 2}. For a repeated name the last value wins.
		for (const nlohmann::json& pair : events.back()["parameters"])
		{
			parameters[pair.at(0).get<std::string>()] = pair.at(1);
		}
	}
	return parameters;
}

} // namespace RaidTest
