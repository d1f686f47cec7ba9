/*
 * Runs the client's backend stack over fake transports with scripted replies. The fixture brings
 * one stack up in two steps, storage first and services second; tests log through it or save its
 * logs, while others build a second stack of their own and start it with Begin. Application,
 * preferences, resource root, auth key and root container are process-wide, so the code replaces
 * or restores them to keep one test's state out of the next.
 */
#include "shell/startup/SharedLogicStack.h"

#include "backend/client/RequestQueue.h"
#include "backend/client/ServerLog.h"
#include "backend/protocol/BackendEnvelope.h"
#include "backend/protocol/MessageCoder.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/http/FakeTransport.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Guid.h"
#include "platform/services/Analytics.h"
#include "shared_logic/engine/DefaultStateFactory.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/processor/CommandProcessor.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "shell/core/Config.h"
#include "shell/core/ContainerHolder.h"
#include "shell/startup/DefinitionsContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using TavrikLib::Backend::ServerLogLevel;

/// The stack's services over a fake transport with the remote log switched on, on the local profile.
class SharedLogicStackTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The directory carries the test's name, and a leftover from an aborted run is deleted
		// first, so an old profile or log cannot be picked up by this run.
		directory =
			std::filesystem::path(::testing::TempDir()) /
			("shared-logic-stack-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
		std::filesystem::remove_all(directory);
		std::filesystem::create_directories(directory);
		// The process-wide application and preferences are replaced before storage opens, since a
		// path or preference set by an earlier test would otherwise carry over.
		platform::core::Application::SetCurrent(nullptr);
		platform::core::Application::Current().SetPersistentDataPath(directory);
		platform::core::Preferences::SetCurrent(std::make_unique<platform::core::Preferences>());
		config.LogServerEnabled = true;
		config.LogServer = "http://127.0.0.1:9/";
		config.SharedConfig = std::make_shared<TavrikLib::SharedConfig>();

		Zarnok::SharedLogicStack::Setup setup;
		setup.Configuration = &config;
		setup.Definitions = std::make_shared<Zarnok::Definitions>();
		setup.DataDirectory = directory;
		setup.BuildVersion = "1.2.3";
		setup.Transport = std::make_unique<platform::http::FakeTransport>();
		// The setup owns the transport through a unique_ptr, so it has to be moved. Storage is
		// opened before the services start; Begin, used further down, takes the same kind of setup
		// in a single call.
		stack.OpenStorage(std::move(setup));
		stack.StartServices();
	}
	void TearDown() override
	{
		// The key is static state that outlives the fixture, so it is cleared before another test
		// runs.
		TavrikLib::ServerShared::MessageCoder::ClearAuthKey();
		std::filesystem::remove_all(directory);
	}

	std::filesystem::path directory;
	TavrikLib::Config config;
	// Declared after config, which the setup passes by address: members are destroyed in reverse
	// order, so the stack goes first and its pointer stays valid until then.
	Zarnok::SharedLogicStack stack;
};

TEST_F(SharedLogicStackTest, StorageErrorsReachTheRemoteLogUnderSaveSystemAndOtherLinesDoNot)
{
	// Of these four lines just the first has both the SaveSystem name and the Error level. The
	// others each miss one condition: too low a level, another name, no name.
	platform::core::Log::Named("SaveSystem").Error("SQLiteStorage: disk I/O error");
	platform::core::Log::Named("SaveSystem").Warning("SQLiteStorage: slow");
	platform::core::Log::Named("RequestQueue").Error("not a storage error");
	platform::core::Log::Error("an engine error");
	// Queued log lines are delivered here, on the calling thread, so the messages are examined
	// after this call.
	platform::core::Log::DrainMainThreadMessages();

	const auto& messages = stack.ServerLog()->Messages();
	ASSERT_EQ(messages.size(), 1u);
	EXPECT_EQ(messages[0].Tag, "SaveSystem");
	// A line logged as Error arrives remotely with the level Exception.
	EXPECT_EQ(messages[0].Type, ServerLogLevel::Exception);
	EXPECT_NE(messages[0].Message.find("SQLiteStorage: disk I/O error"), std::string::npos) << messages[0].Message;
	EXPECT_EQ(messages[0].Game, "Zarnok");
	EXPECT_EQ(messages[0].BuildVersion, "1.2.3");
}

TEST_F(SharedLogicStackTest, SaveLogsKeepsTheUnsentMessagesForTheNextRun)
{
	// This goes straight to the server log, and no Update runs before SaveLogs, so the message is
	// still unsent when the file is written.
	stack.ServerLog()->LogMessage(ServerLogLevel::Error, "SaveSystem", "kept");
	stack.SaveLogs();
	const std::optional<std::string> saved = platform::runtime::ReadAllText(stack.ServerLog()->ServerLogPath());
	ASSERT_TRUE(saved.has_value());
	EXPECT_NE(saved->find("kept"), std::string::npos);
}

TEST_F(SharedLogicStackTest, TheBackendsProfileNamesThePlayerInTheCrashReports)
{
	const platform::runtime::Guid player = platform::runtime::Guid::NewGuid();
	TavrikLib::Config remote;
	remote.UseLocalState = false;
	remote.DynamicURL = "http://127.0.0.1:9/api";
	remote.SharedConfig = std::make_shared<TavrikLib::SharedConfig>();
	auto transport = std::make_unique<platform::http::FakeTransport>();
	platform::http::FakeTransport& replies = *transport;
	// The first scripted reply is a plain OK without a profile. The second carries an encoded
	// default state made for this player, which is the profile the client ends up loading.
	S::Response ok;
	ok.ResponseCode = S::ResponseCode::OK;
	replies.Script(platform::http::FakeReply::Ok(S::BuildReplyBody(ok, std::nullopt)));
	ok.PlayerId = std::vector<uint8_t>(player.ToByteArray().begin(), player.ToByteArray().end());
	const TavrikLib::SharedLogicBase::DefaultStateFactory factory;
	replies.Script(platform::http::FakeReply::Ok(S::BuildReplyBody(ok, Wire::Encode(factory.MakeDefaultState(player)))));

	const std::filesystem::path previousRoot = platform::core::Resources::Root();
	platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
	Zarnok::SharedLogicStack::Setup setup;
	setup.Configuration = &remote;
	setup.Definitions = Zarnok::DefinitionsContainer::Load(ZARNOK_TEST_DATA_DIR).Definitions;
	setup.DataDirectory = directory / "remote";
	std::filesystem::create_directories(setup.DataDirectory);
	setup.Transport = std::move(transport);
	Zarnok::SharedLogicStack client;
	client.Begin(std::move(setup));
	// Update moves the exchange forward a frame at a time. The limit of 20 frames turns a reply
	// that never loads into a failed assertion instead of an endless loop.
	for (int frame = 0; frame < 20 && !client.IsProfileLoaded(); ++frame)
	{
		client.Update();
	}
	// Restored before the first ASSERT, which returns from the test on failure and would leave the
	// changed root to later tests.
	platform::core::Resources::SetRoot(previousRoot);
	ASSERT_TRUE(client.IsProfileLoaded());
	EXPECT_EQ(client.Queue()->PlayerId(), player);
	EXPECT_EQ(platform::services::Analytics::CrashReportUserMetadata("PlayerId"),
	          std::optional<std::string>(player.ToString()));
}

TEST_F(SharedLogicStackTest, AFacadeCallBeforeTheProcessorExistsHasTheRootContainerMakeIt)
{
	TavrikLib::Config local;
	local.SharedConfig = std::make_shared<TavrikLib::SharedConfig>();
	Zarnok::SharedLogicStack::Setup setup;
	setup.Configuration = &local;
	setup.Definitions = Zarnok::DefinitionsContainer::Load(ZARNOK_TEST_DATA_DIR).Definitions;
	setup.DataDirectory = directory / "local";
	std::filesystem::create_directories(setup.DataDirectory);
	setup.Transport = std::make_unique<platform::http::FakeTransport>();
	auto client = std::make_shared<Zarnok::SharedLogicStack>();
	client->Begin(std::move(setup));
	// On the local profile, loading is finished when Begin returns, with no Update needed. The
	// processor is still absent at this point, which is the gap the facade call below has to fill.
	ASSERT_TRUE(client->IsProfileLoaded());
	EXPECT_FALSE(client->HasProcessor());

	DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
	auto& container = DependencyInjectionCore::ContainerHolder::Container();
	Zarnok::SharedLogicStack::RegisterProcessor(container, client);
	SharedLogicCommand::CommonModule::RememberAppLaunch();
	EXPECT_TRUE(client->HasProcessor()) << "made for the facade's call";
	// A count of 1 shows that the call which caused the processor to be made was also executed by
	// it, neither dropped nor run twice.
	EXPECT_EQ(client->Core()->GetModule<TavrikLib::SharedLogic::Modules::CommonModule>()->State.LaunchCounter, 1);
	// The cast compares the pointers as the interface type, proving that the facade now uses this
	// client's own processor.
	EXPECT_EQ(SharedLogicCommand::CommandExecutor(),
	          static_cast<SharedLogicCommand::ICommandExecutor*>(client->Processor().get()));
	// The registration was given this client, so the container is dropped rather than left for a
	// later test to resolve from.
	DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
}

} // namespace
