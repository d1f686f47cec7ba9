/*
 * Shared fixture and helpers for the storage tests. TempDirTest gives each test its own directory
 * and the signing key, MakeCommand builds a predictable command from a serial, and Serials reduces
 * a command list to its serials for comparison.
 */
#pragma once

#include "backend/protocol/MessageCoder.h"
#include "backend/storage/Command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace StorageTests
{

inline constexpr const char* TestKey = "5f4dcc3b5aa765d61d8327deb882cf99";

/// A fresh temporary directory and the test signing key; the directory is removed afterwards.
class TempDirTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-storage-XXXXXX").string();
		// mkdtemp replaces the X characters in the string itself, so pattern then holds the real
		// path.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
		TavrikLib::ServerShared::MessageCoder::SetAuthKey(TestKey);
	}
	void TearDown() override
	{
		TavrikLib::ServerShared::MessageCoder::ClearAuthKey();
		std::error_code error;
		// With an error code, a failed removal is ignored instead of throwing out of teardown.
		std::filesystem::remove_all(dir, error);
	}

	std::filesystem::path dir;
};

/// A command whose fields all differ from one serial to the next.
inline SaveSystem::Command MakeCommand(int32_t serial, size_t dataSize = 12)
{
	SaveSystem::Command command;
	command.SerialNumber = serial;
	for (size_t i = 0; i < dataSize; ++i)
	{
		command.SerializedCommandData.push_back(
			static_cast<uint8_t>((serial * 31 + static_cast<int32_t>(i) * 7) & 0xff));
	}
	// Above the signed 32-bit range, so a storage that narrows the value is noticed.
	command.SharedLogicCrc = 0xf0000000u + static_cast<uint32_t>(serial);
	command.DefinitionsVersion = 40u + static_cast<uint32_t>(serial);
	// Odd serials keep no hash, so both cases are covered; serial 4 gets -4000.
	if (serial % 2 == 0)
	{
		command.Hash = -serial * 1000;
	}
	command.Timestamp = 638400000000000000 + serial;
	return command;
}

inline std::vector<int32_t> Serials(const std::vector<SaveSystem::Command>& commands)
{
	std::vector<int32_t> serials;
	for (const SaveSystem::Command& command : commands)
	{
		serials.push_back(command.SerialNumber);
	}
	return serials;
}

} // namespace StorageTests
