#include "shell/startup/SharedLogicStack.h"

#include "backend/client/ServerLog.h"
#include "backend/protocol/MessageCoder.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/http/FakeTransport.h"
#include "platform/runtime/Files.h"
#include "shell/core/Config.h"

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
		directory =
			std::filesystem::path(::testing::TempDir()) /
			("shared-logic-stack-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
		std::filesystem::remove_all(directory);
		std::filesystem::create_directories(directory);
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
		stack.OpenStorage(std::move(setup));
		stack.StartServices();
	}
	void TearDown() override
	{
		TavrikLib::ServerShared::MessageCoder::ClearAuthKey();
		std::filesystem::remove_all(directory);
	}

	std::filesystem::path directory;
	TavrikLib::Config config;
	Zarnok::SharedLogicStack stack;
};

TEST_F(SharedLogicStackTest, StorageErrorsReachTheRemoteLogUnderSaveSystemAndOtherLinesDoNot)
{
	platform::core::Log::Named("SaveSystem").Error("SQLiteStorage: disk I/O error");
	platform::core::Log::Named("SaveSystem").Warning("SQLiteStorage: slow");
	platform::core::Log::Named("RequestQueue").Error("not a storage error");
	platform::core::Log::Error("an engine error");
	platform::core::Log::DrainMainThreadMessages();

	const auto& messages = stack.ServerLog()->Messages();
	ASSERT_EQ(messages.size(), 1u);
	EXPECT_EQ(messages[0].Tag, "SaveSystem");
	EXPECT_EQ(messages[0].Type, ServerLogLevel::Exception);
	EXPECT_NE(messages[0].Message.find("SQLiteStorage: disk I/O error"), std::string::npos) << messages[0].Message;
	EXPECT_EQ(messages[0].Game, "Zarnok");
	EXPECT_EQ(messages[0].BuildVersion, "1.2.3");
}

TEST_F(SharedLogicStackTest, SaveLogsKeepsTheUnsentMessagesForTheNextRun)
{
	stack.ServerLog()->LogMessage(ServerLogLevel::Error, "SaveSystem", "kept");
	stack.SaveLogs();
	const std::optional<std::string> saved = platform::runtime::ReadAllText(stack.ServerLog()->ServerLogPath());
	ASSERT_TRUE(saved.has_value());
	EXPECT_NE(saved->find("kept"), std::string::npos);
}

} // namespace
