/*
 * Checks that appended commands survive the sudden death of the process writing them. Each round
 * starts a writer program, reads the serials it acknowledges through a pipe, kills it and then
 * opens the same storage in this process to compare. The directory is kept between rounds, so the
 * log grows and every new writer continues after the last stored serial.
 */
#include "StorageTestSupport.h"
#include "backend/storage/SQLiteStorage.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace
{

using StorageTests::Serials;

/// Runs the writer from `firstSerial`, lets it acknowledge at least `minimumAcks` serials, kills it with SIGKILL and
/// returns every serial it acknowledged (also those written after the count was reached, before the kill).
std::vector<int32_t> RunAndKill(const std::filesystem::path& dir, int32_t firstSerial, int minimumAcks)
{
	int pipeFds[2];
	EXPECT_EQ(pipe(pipeFds), 0);
	const pid_t child = fork();
	if (child == 0)
	{
		dup2(pipeFds[1], STDOUT_FILENO);
		close(pipeFds[0]);
		close(pipeFds[1]);
		const std::string first = std::to_string(firstSerial);
		execl(CRASH_WRITER_PATH, CRASH_WRITER_PATH, dir.c_str(), StorageTests::TestKey, first.c_str(),
		      static_cast<char*>(nullptr));
		// Reached only if execl failed. _exit leaves without running the exit handlers copied from
		// the test process.
		_exit(127);
	}
	// The parent has to give up its own write end, or read would never report the end of the data
	// after the writer dies.
	close(pipeFds[1]);
	std::string received;
	char buffer[256];
	int lines = 0;
	bool killed = false;
	while (true)
	{
		const ssize_t got = read(pipeFds[0], buffer, sizeof(buffer));
		if (got <= 0)
		{
			break;
		}
		received.append(buffer, static_cast<size_t>(got));
		for (ssize_t i = 0; i < got; ++i)
		{
			lines += buffer[i] == '\n' ? 1 : 0;
		}
		if (!killed && lines >= minimumAcks)
		{
			// The loop goes on after the kill, because acknowledgements still in the pipe count as
			// well and must be found in the storage.
			kill(child, SIGKILL);
			killed = true;
		}
	}
	close(pipeFds[0]);
	int status = 0;
	// Reaps the child, so the writer is certainly gone before the caller opens the storage.
	waitpid(child, &status, 0);
	EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself: " << status;
	std::vector<int32_t> acknowledged;
	std::istringstream lineStream(received);
	for (std::string line; std::getline(lineStream, line);)
	{
		acknowledged.push_back(std::stoi(line));
	}
	return acknowledged;
}

class StorageCrashTest : public StorageTests::TempDirTest
{
};

TEST_F(StorageCrashTest, EveryAcknowledgedAppendSurvivesSigkill)
{
	// The fixed seed repeats the same acknowledgement targets in each run, though the exact moment
	// of the kill still varies.
	std::mt19937 killPoints(20261226);
	std::uniform_int_distribution<int> acksBeforeKill(1, 400);
	int32_t nextSerial = 1;
	for (int round = 0; round < 10; ++round)
	{
		const std::vector<int32_t> acknowledged = RunAndKill(dir, nextSerial, acksBeforeKill(killPoints));
		ASSERT_FALSE(acknowledged.empty()) << "round " << round;

		auto storage = SQLiteStorage::Storage::MakeDefaultStorage(dir);
		const std::vector<SaveSystem::Command> stored = storage->GetCommands(1, INT32_MAX);
		const std::vector<int32_t> storedSerials = Serials(stored);
		const std::set<int32_t> present(storedSerials.begin(), storedSerials.end());
		for (const int32_t serial : acknowledged)
		{
			ASSERT_TRUE(present.count(serial)) << "round " << round << ": acknowledged serial " << serial << " lost";
		}
		// Whole transactions only: the log is 1..last with nothing missing, and last is even.
		const int32_t last = storage->LastCommandSerial();
		EXPECT_EQ(static_cast<int32_t>(stored.size()), last) << "round " << round;
		EXPECT_EQ(last % 2, 0);
		// The last serial may be higher than the last acknowledged one: the writer can die after
		// storing a command but before reporting it.
		EXPECT_GE(last, acknowledged.back());
		for (const SaveSystem::Command& command : stored)
		{
			// The expected length follows from the serial, between 64 and 127 bytes, so a cut or
			// swapped payload shows up. Serial 70 gives 64 + 6 = 70, serial 128 gives 64.
			ASSERT_EQ(command.SerializedCommandData.size(), static_cast<size_t>(64 + command.SerialNumber % 64));
		}
		nextSerial = last + 1;
	}
}

} // namespace
