#pragma once

#include "backend/storage/IStorage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace SaveSystem
{
class SqliteDatabase;
}

namespace SQLiteStorage
{

/// IStorage over one SQLite database file (WAL journal, synchronous NORMAL: a committed transaction survives a
/// crash of the process). Tables:
///   "Command"     SerialNumber INTEGER PRIMARY KEY, SerializedCommandData BLOB, SharedLogicCrc INTEGER,
///                 DefinitionsVersion INTEGER, Hash INTEGER NULL, Timestamp INTEGER; unique index on SerialNumber
///   "UserProfile" Id INTEGER PRIMARY KEY, Data BLOB: the single row Id 1 = MessageCoder::AddSignature(profile)
///   "StringPair"  Key TEXT PRIMARY KEY, Value TEXT: MessageCoder::SignString(value); unique index on Key
/// SerializedCommandData holds a 16-byte signature of the whole row (its canonical MessagePack form, see
/// SaveSystem::Command) followed by the command bytes, so an edited command row is detected like an edited profile.
/// Every statement takes its values as bound parameters; table and column names are fixed in this file. Statements
/// are prepared once per connection, and a profile write skips reading the stored one back while it is known sound.
/// Errors are logged under "SaveSystem". The signing key must be configured (MessageCoder) before use.
class Storage final : public SaveSystem::IStorage
{
public:
	/// Name of the database file in the persistent data directory.
	static constexpr std::string_view FileName = "database.sqlite";

	/// Opens (creating when missing) the database at `path` and its schema. Throws SaveSystem::StorageError when the
	/// file cannot be opened or is not a database; the file is left as it is.
	explicit Storage(const std::filesystem::path& path);
	~Storage() override;

	/// A storage on `directory` / "database.sqlite".
	static std::unique_ptr<Storage> MakeDefaultStorage(const std::filesystem::path& directory);
	/// A storage on `directory` / "database{suffix}.sqlite" (one file per project copy in the editor).
	static std::unique_ptr<Storage> MakeDefaultStorage(const std::filesystem::path& directory,
	                                                   std::string_view pathSuffix);
	/// The database file.
	const std::filesystem::path& Path() const { return path; }
	/// Where a corrupted profile is moved before it is replaced: Path() + ".corrupt-profile" (".N" appended when
	/// taken).
	std::filesystem::path CorruptProfileBackupPath() const;

	bool BeginTransaction() override;
	bool Commit() override;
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
	/// When the stored profile was last seen sound (absent, or verified, or written here): the database's data
	/// version (another connection's commit changes it) and the signing key then.
	struct SoundProfileStamp
	{
		int64_t DataVersion = 0;
		std::string Key;
		bool operator==(const SoundProfileStamp&) const = default;
	};

	std::optional<std::vector<uint8_t>> ReadProfileBlob();
	/// The blob's status; remembers whether the stored profile is sound.
	SaveSystem::ProfileStatus ClassifyProfile(const std::optional<std::vector<uint8_t>>& blob);
	SoundProfileStamp CurrentStamp();
	void RememberSoundProfile();
	/// True when the stored profile was seen sound and neither another connection nor the key changed since, so
	/// that a write need not read and verify it first.
	bool StoredProfileKnownSound();
	/// Reads the stored profile and, when it fails its signature, copies it to a backup file; false when that
	/// failed (it must then be kept).
	bool MoveCorruptedProfileAside();
	/// The stored value of `key` when its signature verifies; throws StorageError on an engine error.
	std::optional<std::string> ReadVerifiedString(std::string_view key);
	int32_t SerialAggregate(std::string_view sql);
	bool StepLogged(std::string_view sql, std::string_view tag);

	std::filesystem::path path;
	std::unique_ptr<SaveSystem::SqliteDatabase> database;
	std::optional<SoundProfileStamp> soundProfile;
};

} // namespace SQLiteStorage
