#pragma once

#include "backend/storage/IStorage.h"

#include <filesystem>
#include <string_view>

namespace platform::core
{
class Preferences;
}

namespace FileSystemStorage
{

/// IStorage over plain files in one directory and the local preferences.
///
/// "commands.bin" is an append-only log of records, all integers little-endian:
///   int32 N | N payload bytes | uint32 CRC-32 of the payload
/// payload = MessageCoder signature (16 bytes) ++ uint32 raw length ++ LZ4 block of a CommandBatch of one command
/// in MessagePack. A record that is truncated, fails its CRC or signature, or does not decode ends the readable log:
/// the log is cut there (the cut bytes are kept in "commands.bin.corrupt") by rewriting it through a temporary file,
/// and the profile files are never touched. A command stored without a hash reads back with hash 0 (the batch form
/// carries one hash).
///
/// "saveRealtime.bin" holds the signed profile (MessageCoder::AddSignature), ".bak" the previous one; files are
/// replaced through a temporary file and rename. The preference "SaveCRC" is the CRC-32 of the last profile written
/// and changes only after a successful write. Strings are signed preferences. Main thread only.
class Storage final : public SaveSystem::IStorage
{
public:
	static constexpr std::string_view CommandsFileName = "commands.bin";
	static constexpr std::string_view ProfileFileName = "saveRealtime.bin";
	static constexpr std::string_view SaveCrcKey = "SaveCRC";
	/// Largest payload or decompressed batch a record may declare; larger declarations are corrupt records.
	static constexpr uint32_t MaxRecordBytes = 16u << 20;

	/// Files under `savePath` (created when missing), preferences in `preferences` (borrowed; must outlive this).
	Storage(std::filesystem::path savePath, platform::core::Preferences& preferences);

	/// Deletes the log, the profile, its backup and the unused "saveRealtime.json"; false when one could not go.
	bool RemoveCachedFiles();

	/// Always true: every append is durable on its own (logged once per call).
	bool BeginTransaction() override;
	bool Commit() override;
	/// False: appends cannot be undone.
	bool Rollback() override;
	bool AddCommand(const SaveSystem::Command& command) override;
	std::vector<SaveSystem::Command> GetCommands(int32_t serialFrom, int32_t serialTo) override;
	bool IsHaveAnyCommands() override;
	int32_t FirstCommandSerial() override;
	int32_t LastCommandSerial() override;
	std::optional<int32_t> RemoveCommandsRange(int32_t serialFrom, int32_t serialTo) override;
	std::optional<std::vector<uint8_t>> UserProfile() override;
	bool SetUserProfile(std::span<const uint8_t> value) override;
	SaveSystem::ProfileStatus UserProfileStatus() override;
	bool IsStorageEmpty() override;
	bool IsUserProfileCorrupted() override;
	bool SetString(std::string_view key, std::string_view value) override;
	std::string GetString(std::string_view key, std::string_view defaultValue) override;
	bool IsStringCorrupted(std::string_view key) override;

private:
	struct LogRecord;
	/// Every readable record, in file order; cuts a damaged tail. Throws StorageError when the log cannot be read.
	std::vector<LogRecord> ReadLog();
	void CutLog(const std::vector<uint8_t>& file, size_t goodLength);
	std::filesystem::path CommandsPath() const { return savePath / CommandsFileName; }
	std::filesystem::path ProfilePath() const { return savePath / ProfileFileName; }

	std::filesystem::path savePath;
	platform::core::Preferences& prefs;
	/// True once the log is known to end at a record boundary (after a scan, until an append fails).
	bool logVerified = false;
};

} // namespace FileSystemStorage
