#include "tests/servers/room/RoomTestClient.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace servers::room
{
namespace
{

using testing::PumpUntil;
using testing::TestClient;

/// zarnok-room as a child process with its standard output on a pipe.
class RoomProcess
{
public:
	explicit RoomProcess(std::vector<std::string> arguments)
	{
		int fds[2];
		if (pipe(fds) != 0)
		{
			return;
		}
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
		posix_spawn_file_actions_addclose(&actions, fds[0]);
		arguments.insert(arguments.begin(), ZARNOK_ROOM_PROGRAM);
		std::vector<char*> argv;
		for (std::string& argument : arguments)
		{
			argv.push_back(argument.data());
		}
		argv.push_back(nullptr);
		if (posix_spawn(&pid, ZARNOK_ROOM_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
		{
			pid = -1;
		}
		posix_spawn_file_actions_destroy(&actions);
		close(fds[1]);
		output = fds[0];
	}

	~RoomProcess()
	{
		if (pid > 0 && !exitCode.has_value())
		{
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
		}
		if (output >= 0)
		{
			close(output);
		}
	}

	/// Reads standard output until it holds a full line or timeoutMs passed; the text read so far.
	std::string ReadLine(int timeoutMs)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
		while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
		{
			pollfd descriptor{output, POLLIN, 0};
			if (poll(&descriptor, 1, 50) > 0)
			{
				char buffer[256];
				const ssize_t count = read(output, buffer, sizeof(buffer));
				if (count <= 0)
				{
					break;
				}
				text.append(buffer, static_cast<std::size_t>(count));
			}
		}
		return text;
	}

	/// Sends signal and waits up to timeoutMs for the exit; the exit code, or nullopt when it did not exit
	/// normally in time.
	std::optional<int> Stop(int signal, int timeoutMs)
	{
		if (signal != 0)
		{
			kill(pid, signal);
		}
		for (int waited = 0; waited < timeoutMs; waited += 10)
		{
			int status = 0;
			if (waitpid(pid, &status, WNOHANG) == pid)
			{
				exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
				return WIFEXITED(status) ? exitCode : std::nullopt;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return std::nullopt;
	}

	bool Started() const { return pid > 0; }

private:
	pid_t pid = -1;
	int output = -1;
	std::string text;
	std::optional<int> exitCode;
};

uint16_t ParsePort(const std::string& line)
{
	const std::string prefix = "listening on 127.0.0.1:";
	if (line.rfind(prefix, 0) != 0)
	{
		return 0;
	}
	return static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
}

TEST(RoomProgram, TwoClientsMeetThroughTheProgramAndItStopsOnSigterm)
{
	RoomProcess process({"--port", "0"});
	ASSERT_TRUE(process.Started());
	const uint16_t port = ParsePort(process.ReadLine(10000));
	ASSERT_NE(port, 0);

	TestClient first;
	TestClient second;
	ASSERT_TRUE(testing::ConnectClient(nullptr, first, port, "first", {}));
	ASSERT_TRUE(testing::ConnectClient(nullptr, second, port, "second", {&first}));
	const std::vector<TestClient*> both = {&first, &second};

	platform::room::RoomOptions options;
	options.CustomRoomPropertiesForLobby = {"mpid"};
	options.CustomRoomProperties = {{"mpid", std::string("42")}};
	ASSERT_TRUE(first.Client.CreateRoom("", options));
	ASSERT_TRUE(PumpUntil(nullptr, both, [&first] { return first.Client.InRoom(); }));
	EXPECT_FALSE(first.Client.RoomName().empty()); // the server named it
	ASSERT_TRUE(second.Client.JoinRandomRoom({{"mpid", std::string("42")}}, 6));
	ASSERT_TRUE(PumpUntil(nullptr, both, [&] { return second.Client.InRoom() && first.Entered.size() == 1; }));
	EXPECT_EQ(second.Client.RoomName(), first.Client.RoomName());
	EXPECT_EQ(second.Client.LocalActorNumber(), 2);

	ASSERT_TRUE(second.Client.RaiseEvent(9, std::vector<uint8_t>{1, 2}, {platform::room::TargetGroup::All, {}, true}));
	ASSERT_TRUE(PumpUntil(nullptr, both, [&] { return first.Events.size() == 1 && second.Events.size() == 1; }));
	EXPECT_EQ(first.Events[0].Sender, 2);
	EXPECT_EQ(second.Events[0].Sender, 2);

	EXPECT_EQ(process.Stop(SIGTERM, 5000), 0);
	// The clients notice the server going away.
	ASSERT_TRUE(PumpUntil(nullptr, both, [&] { return !first.Disconnects.empty() && !second.Disconnects.empty(); }));
}

TEST(RoomProgram, HelpAndBadOptions)
{
	struct Case
	{
		std::vector<std::string> arguments;
		int exitCode;
		std::string output;
	};
	const std::vector<Case> cases = {
		{{"--help"}, 0, "--port"},
		{{"--port", "70000"}, 0, ""},
		{{"--port", "abc"}, 0, ""},
		{{"--unknown"}, 0, ""},
	};
	for (const Case& testCase : cases)
	{
		RoomProcess process(testCase.arguments);
		ASSERT_TRUE(process.Started());
		const std::string text = process.ReadLine(5000);
		const auto code = process.Stop(0, 5000);
		ASSERT_TRUE(code.has_value()) << testCase.arguments[0];
		if (testCase.output.empty())
		{
			EXPECT_NE(*code, 0) << testCase.arguments[0];
			EXPECT_EQ(text.find("listening"), std::string::npos);
		}
		else
		{
			EXPECT_EQ(*code, testCase.exitCode);
			EXPECT_NE(text.find(testCase.output), std::string::npos);
		}
	}
}

} // namespace
} // namespace servers::room
