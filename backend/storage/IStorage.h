#pragma once

#include "backend/storage/Command.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace SaveSystem
{

/// A storage operation that could not be carried out (database engine error, unreadable or tampered data).
class StorageError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

/// What the stored profile is, told apart so that a damaged save is never mistaken for a new player.
enum class ProfileStatus : uint8_t
{
	Absent,    ///< nothing stored
	Valid,     ///< stored and its signature verifies
	Corrupted, ///< stored but unreadable or failing its signature; it is kept and moved aside before a replacement
	ReadError, ///< the storage itself could not be read
};

/// Fixed name of a status ("absent", "valid", "corrupted", "read error").
std::string_view ProfileStatusName(ProfileStatus status);

/// The device storage of the command log, the signed profile and signed key-value strings. Main thread only.
///
/// No failure is ever reported as success: writes return false (and log under "SaveSystem"), reads of the command
/// log throw StorageError. The destructor closes the storage.
class IStorage
{
public:
	virtual ~IStorage() = default;

	/// Starts a transaction; false when the storage refused.
	[[nodiscard]] virtual bool BeginTransaction() = 0;
	/// Commits the open transaction; false when the commit failed (the writes since BeginTransaction are lost).
	[[nodiscard]] virtual bool Commit() = 0;
	/// Abandons the open transaction; false when there was none or it could not be undone.
	virtual bool Rollback() = 0;

	/// Appends a command; false when it was not stored (a serial already stored is refused and kept).
	[[nodiscard]] virtual bool AddCommand(const Command& command) = 0;
	/// The commands with serialFrom <= SerialNumber <= serialTo, ascending. Throws StorageError on a read error or a
	/// stored command whose signature fails.
	virtual std::vector<Command> GetCommands(int32_t serialFrom, int32_t serialTo) = 0;
	/// True when at least one command is stored. Throws StorageError on a read error.
	virtual bool IsHaveAnyCommands() = 0;
	/// Lowest stored serial, 0 when none. Throws StorageError on a read error.
	virtual int32_t FirstCommandSerial() = 0;
	/// Highest stored serial, 0 when none. Throws StorageError on a read error.
	virtual int32_t LastCommandSerial() = 0;
	/// Deletes the commands of the closed range; the number actually removed, or std::nullopt on failure.
	/// (0, 0) removes nothing and gives 0.
	[[nodiscard]] virtual std::optional<int32_t> RemoveCommandsRange(int32_t serialFrom, int32_t serialTo) = 0;

	/// The verified profile bytes; std::nullopt when absent, corrupted or unreadable (see UserProfileStatus).
	virtual std::optional<std::vector<uint8_t>> UserProfile() = 0;
	/// Stores the profile signed. A stored profile that fails its signature is first moved aside to a backup file;
	/// when that is impossible nothing is replaced. False when nothing was stored.
	[[nodiscard]] virtual bool SetUserProfile(std::span<const uint8_t> value) = 0;
	/// What the stored profile is.
	virtual ProfileStatus UserProfileStatus() = 0;
	/// True when UserProfile reads none (absent, corrupted or unreadable).
	virtual bool IsStorageEmpty() = 0;
	/// False only when a profile is stored with a valid signature (so also true when none is stored).
	virtual bool IsUserProfileCorrupted() = 0;

	/// Stores a signed string; nothing is written when the verified value already equals `value`. False on failure.
	[[nodiscard]] virtual bool SetString(std::string_view key, std::string_view value) = 0;
	/// The verified value, else `defaultValue` (missing, tampered, or a read error, which is logged).
	virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
	/// False only when the key is stored with a value whose signature verifies.
	virtual bool IsStringCorrupted(std::string_view key) = 0;
};

} // namespace SaveSystem
