/*
 * Keeps the command log, one signed profile and signed strings in SQLite, and checks the
 * signatures again on reading. Command rows go in through SignedCommandBlob and come out through
 * ReadCommandRow, which must agree on the blob layout. Profile reads and writes meet in
 * ClassifyProfile, which keeps soundProfile current so that SetUserProfile can skip checking the
 * stored row. Engine errors arrive as StorageError: writes, profile reads and string reads turn
 * them into a logged result, while command reads pass them on to the caller.
 */
#include "backend/storage/SQLiteStorage.h"

#include "backend/protocol/MessageCoder.h"
#include "backend/storage/SqliteDatabase.h"
#include "platform/core/Log.h"
#include "platform/runtime/Files.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <algorithm>
#include <limits>

namespace SQLiteStorage
{

namespace
{

using SaveSystem::CachedStatement;
using SaveSystem::ProfileStatus;
using SaveSystem::StorageError;
using SaveSystem::SqliteDatabase;
using SaveSystem::SqliteStatement;
using TavrikLib::ServerShared::MessageCoder;

// With one fixed id, INSERT OR REPLACE overwrites the same row instead of adding a second profile.
constexpr int32_t ProfileRowId = 1;
// Bounds the search for a free backup name: the plain name, then suffixes .1 to .999.
constexpr int MaxCorruptBackups = 1000;

// The constructor runs this on each open, so each statement needs IF NOT EXISTS to leave existing
// tables alone.
constexpr std::string_view Schema = R"sql(
CREATE TABLE IF NOT EXISTS "Command" ("SerialNumber" INTEGER PRIMARY KEY NOT NULL, "SerializedCommandData" BLOB,
	"SharedLogicCrc" INTEGER NOT NULL, "DefinitionsVersion" INTEGER NOT NULL, "Hash" INTEGER,
	"Timestamp" INTEGER NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS "Command_SerialNumber" ON "Command" ("SerialNumber");
CREATE TABLE IF NOT EXISTS "UserProfile" ("Id" INTEGER PRIMARY KEY NOT NULL, "Data" BLOB);
CREATE TABLE IF NOT EXISTS "StringPair" ("Key" TEXT PRIMARY KEY NOT NULL, "Value" TEXT);
CREATE UNIQUE INDEX IF NOT EXISTS "StringPair_Key" ON "StringPair" ("Key");
)sql";

void LogError(std::string_view tag, std::string_view message)
{
	platform::core::Log::Named("SaveSystem").Error(std::string(tag) + ": " + std::string(message));
}

/// The signature of a command row: over its canonical MessagePack form, so every column is covered.
std::vector<uint8_t> SignedCommandBlob(const SaveSystem::Command& command)
{
	// The signature covers the command with its bare bytes, before the signature is put in front
	// of them. ReadCommandRow must rebuild that same form, so a change to the encoding makes rows
	// already stored fail verification.
	const auto signature = MessageCoder::ComputeSignature(Wire::Encode(command));
	std::vector<uint8_t> blob(signature.begin(), signature.end());
	blob.insert(blob.end(), command.SerializedCommandData.begin(), command.SerializedCommandData.end());
	return blob;
}

// Tells whether a narrowing cast keeps the value: 4294967295 fits uint32_t but not int32_t, and -1
// the reverse. T's own limits must fit in int64_t, or the casts of the limits would change them.
template <class T>
bool FitsIn(int64_t value)
{
	return value >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
	       value <= static_cast<int64_t>(std::numeric_limits<T>::max());
}

/// The command of the current row of a select of the six columns in table order, verified.
SaveSystem::Command ReadCommandRow(const SqliteStatement& row)
{
	const int64_t serial = row.ColumnInt64(0);
	const std::vector<uint8_t> blob = row.ColumnBlob(1);
	const int64_t crc = row.ColumnInt64(2);
	const int64_t definitions = row.ColumnInt64(3);
	const std::string where = "Storage: GetCommands: command " + std::to_string(serial);
	// Range checks come before the casts below, which would otherwise silently wrap an oversized
	// column into another value. The length check keeps the iterator arithmetic on the blob within
	// bounds.
	if (!FitsIn<int32_t>(serial) || !FitsIn<uint32_t>(crc) || !FitsIn<uint32_t>(definitions) ||
	    (!row.IsNull(4) && !FitsIn<int32_t>(row.ColumnInt64(4))) || blob.size() < MessageCoder::SignatureLength)
	{
		throw StorageError(where + " is malformed");
	}
	SaveSystem::Command command;
	command.SerialNumber = static_cast<int32_t>(serial);
	// Strips the signature in front: with 16 signature bytes, a 21-byte blob leaves 5 command
	// bytes.
	command.SerializedCommandData.assign(blob.begin() + MessageCoder::SignatureLength, blob.end());
	command.SharedLogicCrc = static_cast<uint32_t>(crc);
	command.DefinitionsVersion = static_cast<uint32_t>(definitions);
	if (!row.IsNull(4))
	{
		command.Hash = static_cast<int32_t>(row.ColumnInt64(4));
	}
	command.Timestamp = row.ColumnInt64(5);
	// The command is complete only here; signing it before all six columns are filled in would
	// give a different result from the one computed on writing.
	const auto expected = MessageCoder::ComputeSignature(Wire::Encode(command));
	if (!std::equal(expected.begin(), expected.end(), blob.begin()))
	{
		throw StorageError(where + " fails its signature");
	}
	return command;
}

} // namespace

Storage::Storage(const std::filesystem::path& databasePath)
	: path(databasePath)
	, database(std::make_unique<SqliteDatabase>(databasePath))
{
	// The journal mode is set outside a transaction, as SQLite requires for a switch to WAL, and
	// before the schema is written.
	database->Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
	database->Execute(Schema);
}

Storage::~Storage() = default;

std::unique_ptr<Storage> Storage::MakeDefaultStorage(const std::filesystem::path& directory)
{
	return std::make_unique<Storage>(directory / FileName);
}

std::unique_ptr<Storage> Storage::MakeDefaultStorage(const std::filesystem::path& directory,
                                                     std::string_view pathSuffix)
{
	return std::make_unique<Storage>(directory / ("database" + std::string(pathSuffix) + ".sqlite"));
}

// Tries names in order and returns the first free one: "database.sqlite.corrupt-profile", then the
// same with ".1", ".2" and so on. A name whose existence check fails is skipped rather than
// assumed free. An empty path means that none was found, which MoveCorruptedProfileAside treats as
// a failure.
std::filesystem::path Storage::CorruptProfileBackupPath() const
{
	const std::string base = path.string() + ".corrupt-profile";
	for (int index = 0; index < MaxCorruptBackups; ++index)
	{
		std::filesystem::path candidate = index == 0 ? base : base + "." + std::to_string(index);
		std::error_code error;
		if (!std::filesystem::exists(candidate, error) && !error)
		{
			return candidate;
		}
	}
	return {};
}

bool Storage::StepLogged(std::string_view sql, std::string_view tag)
{
	try
	{
		// The temporary handle ends with this line, which resets the statement for its next use.
		// Step's result is ignored because transaction control yields no rows.
		database->Cached(sql)->Step();
		return true;
	}
	catch (const StorageError& error)
	{
		LogError(tag, error.what());
		return false;
	}
}

bool Storage::BeginTransaction()
{
	return StepLogged("BEGIN", "SQLiteStorage.BeginTransaction");
}

bool Storage::Commit()
{
	if (StepLogged("COMMIT", "SQLiteStorage.Commit"))
	{
		return true;
	}
	// The profile written in this transaction may not have been kept, so the older stored one
	// could be current again. Dropping the stamp makes the next SetUserProfile read and verify it.
	soundProfile.reset();
	return false;
}

bool Storage::Rollback()
{
	// The profile written in the transaction may be undone.
	soundProfile.reset();
	return StepLogged("ROLLBACK", "SQLiteStorage.Rollback");
}

bool Storage::AddCommand(const SaveSystem::Command& command)
{
	try
	{
		// A plain INSERT, not INSERT OR REPLACE: a duplicate serial breaks the primary key, Step
		// throws, and the row already stored stays as it was.
		const CachedStatement insert =
			database->Cached(R"(INSERT INTO "Command" ("SerialNumber", "SerializedCommandData", )"
		                     R"("SharedLogicCrc", "DefinitionsVersion", "Hash", "Timestamp") )"
		                     R"(VALUES (?, ?, ?, ?, ?, ?))");
		insert->BindInt64(1, command.SerialNumber);
		// The blob is a temporary; this works because BindBlob has SQLite copy the bytes.
		// BindBlobInPlace would leave a dangling pointer by the time Step runs.
		insert->BindBlob(2, SignedCommandBlob(command));
		insert->BindInt64(3, command.SharedLogicCrc);
		insert->BindInt64(4, command.DefinitionsVersion);
		if (command.Hash)
		{
			insert->BindInt64(5, *command.Hash);
		}
		else
		{
			// NULL keeps "no hash" distinct from a hash of 0; ReadCommandRow tests for it before
			// reading the column.
			insert->BindNull(5);
		}
		insert->BindInt64(6, command.Timestamp);
		insert->Step();
		return true;
	}
	catch (const StorageError& error)
	{
		LogError("Storage", std::string("AddCommand: ") + error.what());
		return false;
	}
}

std::vector<SaveSystem::Command> Storage::GetCommands(int32_t serialFrom, int32_t serialTo)
{
	try
	{
		const CachedStatement select =
			database->Cached(R"(SELECT "SerialNumber", "SerializedCommandData", "SharedLogicCrc", )"
		                     R"("DefinitionsVersion", "Hash", "Timestamp" FROM "Command" )"
		                     R"(WHERE "SerialNumber" >= ? AND "SerialNumber" <= ? ORDER BY "SerialNumber")");
		select->BindInt64(1, serialFrom);
		select->BindInt64(2, serialTo);
		std::vector<SaveSystem::Command> commands;
		// A single malformed or wrongly signed row throws out of the loop, so the caller gets the
		// whole range or nothing, not a list with silent gaps.
		while (select->Step())
		{
			commands.push_back(ReadCommandRow(*select));
		}
		return commands;
	}
	catch (const StorageError& error)
	{
		LogError("Storage", error.what());
		throw;
	}
}

// Returns the first column of a one-row aggregate. Over an empty table min and max still yield a
// row, but it holds NULL, which becomes 0; count yields 0 itself. Errors are not caught or logged
// here and reach the caller.
int32_t Storage::SerialAggregate(std::string_view sql)
{
	const CachedStatement select = database->Cached(sql);
	if (!select->Step() || select->IsNull(0))
	{
		return 0;
	}
	return static_cast<int32_t>(select->ColumnInt64(0));
}

bool Storage::IsHaveAnyCommands()
{
	return SerialAggregate(R"(SELECT count("SerialNumber") FROM "Command")") > 0;
}

int32_t Storage::FirstCommandSerial()
{
	return SerialAggregate(R"(SELECT min("SerialNumber") FROM "Command")");
}

int32_t Storage::LastCommandSerial()
{
	return SerialAggregate(R"(SELECT max("SerialNumber") FROM "Command")");
}

std::optional<int32_t> Storage::RemoveCommandsRange(int32_t serialFrom, int32_t serialTo)
{
	if (serialFrom == 0 && serialTo == 0)
	{
		return 0;
	}
	try
	{
		const CachedStatement remove =
			database->Cached(R"(DELETE FROM "Command" WHERE "SerialNumber" >= ? AND "SerialNumber" <= ?)");
		remove->BindInt64(1, serialFrom);
		remove->BindInt64(2, serialTo);
		remove->Step();
		// Must follow the delete directly, since another write on this connection would replace
		// the count. A range that matches nothing, such as 5 to 3, gives 0 and not std::nullopt.
		return database->Changes();
	}
	catch (const StorageError& error)
	{
		LogError("Storage", std::string("RemoveCommand: ") + error.what());
		return std::nullopt;
	}
}

// A missing row and a NULL Data column both give std::nullopt, so both are classified as absent.
// Engine errors are thrown, which keeps them apart from absence.
std::optional<std::vector<uint8_t>> Storage::ReadProfileBlob()
{
	const CachedStatement select = database->Cached(R"(SELECT "Data" FROM "UserProfile" WHERE "Id" = ?)");
	select->BindInt64(1, ProfileRowId);
	if (!select->Step() || select->IsNull(0))
	{
		return std::nullopt;
	}
	return select->ColumnBlob(0);
}

ProfileStatus Storage::ClassifyProfile(const std::optional<std::vector<uint8_t>>& blob)
{
	const ProfileStatus status = !blob                             ? ProfileStatus::Absent
	                             : MessageCoder::CheckSignature(*blob) ? ProfileStatus::Valid
	                                                                   : ProfileStatus::Corrupted;
	// Absent counts as sound as well as valid, because in both cases a write has no damaged data
	// to preserve.
	if (status == ProfileStatus::Corrupted)
	{
		soundProfile.reset();
	}
	else
	{
		RememberSoundProfile();
	}
	return status;
}

// Pairs the two things that can invalidate an earlier check. SQLite's data_version changes when
// another connection commits but not on this connection's own commits, so writes made here do not
// void the stamp. The key is included because a blob verified under one key may fail under
// another.
Storage::SoundProfileStamp Storage::CurrentStamp()
{
	const CachedStatement version = database->Cached("PRAGMA data_version");
	version->Step();
	return {version->ColumnInt64(0), MessageCoder::AuthKey()};
}

void Storage::RememberSoundProfile()
{
	soundProfile = CurrentStamp();
}

bool Storage::StoredProfileKnownSound()
{
	return soundProfile && *soundProfile == CurrentStamp();
}

ProfileStatus Storage::UserProfileStatus()
{
	try
	{
		return ClassifyProfile(ReadProfileBlob());
	}
	catch (const StorageError& error)
	{
		LogError("Storage", std::string("UserProfile.get: ") + error.what());
		return ProfileStatus::ReadError;
	}
}

std::optional<std::vector<uint8_t>> Storage::UserProfile()
{
	try
	{
		std::optional<std::vector<uint8_t>> blob = ReadProfileBlob();
		switch (ClassifyProfile(blob))
		{
			case ProfileStatus::Valid:
				// Returns the payload without the signature that was stored with it.
				return MessageCoder::GetData(*blob);
			case ProfileStatus::Corrupted:
				LogError("Storage", "UserProfile.get: the stored profile fails its signature; it is kept");
				return std::nullopt;
			// Reached for an absent profile; a read error does not come through here, since it
			// throws and is handled below.
			default:
				return std::nullopt;
		}
	}
	catch (const StorageError& error)
	{
		LogError("Storage", std::string("UserProfile.get: ") + error.what());
		return std::nullopt;
	}
}

// Copies the raw stored blob, signature included, to a backup file. The row itself is left in
// place and is replaced only by the caller's upsert, so a failed copy loses nothing. An absent or
// valid profile needs no copy and gives true.
bool Storage::MoveCorruptedProfileAside()
{
	const std::optional<std::vector<uint8_t>> old = ReadProfileBlob();
	if (ClassifyProfile(old) != ProfileStatus::Corrupted)
	{
		return true;
	}
	const std::filesystem::path backup = CorruptProfileBackupPath();
	if (backup.empty() || !platform::runtime::WriteAllBytes(backup, *old))
	{
		LogError("Storage", "UserProfile.set: the corrupted profile cannot be moved aside; it is kept");
		return false;
	}
	LogError("Storage", "UserProfile.set: the corrupted profile was moved to " + backup.string());
	return true;
}

bool Storage::SetUserProfile(std::span<const uint8_t> value)
{
	try
	{
		// The order matters: a known sound profile ends the test at once, without reading the row.
		// Otherwise the stored profile is examined, and a failed backup stops the write before the
		// old data is overwritten.
		if (!StoredProfileKnownSound() && !MoveCorruptedProfileAside())
		{
			return false;
		}
		const CachedStatement upsert =
			database->Cached(R"(INSERT OR REPLACE INTO "UserProfile" ("Id", "Data") VALUES (?, ?))");
		upsert->BindInt64(1, ProfileRowId);
		upsert->BindBlob(2, MessageCoder::AddSignature(value));
		upsert->Step();
		// The row was just signed with the current key, so the next write can skip verification
		// while the stamp matches.
		RememberSoundProfile();
		return true;
	}
	catch (const StorageError& error)
	{
		LogError("Storage", std::string("UserProfile.set: ") + error.what());
		return false;
	}
}

bool Storage::IsStorageEmpty()
{
	return !UserProfile().has_value();
}

// Absent and unreadable profiles also give true; use UserProfileStatus to tell them apart.
bool Storage::IsUserProfileCorrupted()
{
	return UserProfileStatus() != ProfileStatus::Valid;
}

// Missing key, NULL value and failed signature all become std::nullopt, so callers cannot tell
// them apart. Engine errors are thrown, and each caller decides what they become.
std::optional<std::string> Storage::ReadVerifiedString(std::string_view key)
{
	const CachedStatement select = database->Cached(R"(SELECT "Value" FROM "StringPair" WHERE "Key" = ?)");
	select->BindText(1, key);
	if (!select->Step() || select->IsNull(0))
	{
		return std::nullopt;
	}
	std::string value;
	if (!MessageCoder::CheckStringSignature(select->ColumnText(0), value))
	{
		return std::nullopt;
	}
	return value;
}

bool Storage::SetString(std::string_view key, std::string_view value)
{
	try
	{
		// A stored value that fails its signature is not returned here, so it does not stop a
		// non-empty new value from replacing it.
		if (ReadVerifiedString(key).value_or("") == value)
		{
			return true;
		}
		const CachedStatement upsert =
			database->Cached(R"(INSERT OR REPLACE INTO "StringPair" ("Key", "Value") VALUES (?, ?))");
		upsert->BindText(1, key);
		upsert->BindText(2, *MessageCoder::SignString(std::string(value)));
		upsert->Step();
		return true;
	}
	catch (const StorageError& error)
	{
		LogError("Storage", std::string("SetString: ") + error.what());
		return false;
	}
}

std::string Storage::GetString(std::string_view key, std::string_view defaultValue)
{
	try
	{
		return ReadVerifiedString(key).value_or(std::string(defaultValue));
	}
	catch (const StorageError& error)
	{
		LogError("Storage", std::string("GetString: ") + error.what());
		return std::string(defaultValue);
	}
}

// Missing keys and engine errors count as corrupted too.
bool Storage::IsStringCorrupted(std::string_view key)
{
	try
	{
		return !ReadVerifiedString(key).has_value();
	}
	catch (const StorageError& error)
	{
		LogError("Storage", std::string("GetString: ") + error.what());
		return true;
	}
}

} // namespace SQLiteStorage
