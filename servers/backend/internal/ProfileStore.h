#pragma once

#include "backend/storage/IStorage.h"
#include "backend/storage/SqliteDatabase.h"
#include "backend/storage/WalCheckpointer.h"
#include "platform/runtime/Guid.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace servers::backend::internal
{

/// A player as the database keeps it.
struct StoredPlayer
{
	platform::runtime::Guid PlayerId;
	int32_t ShortId = 0;
	/// The serialised UserProfile after the last accepted batch.
	std::vector<uint8_t> Profile;
	/// Timestamp (100 ns ticks) of the last accepted command; 0 before the first.
	int64_t LastTimestamp = 0;
	/// The session opened last; 0 before the first.
	int64_t SessionId = 0;
};

/// A new player's ids.
struct CreatedPlayer
{
	int32_t ShortId = 0;
	int64_t SessionId = 0;
};

/// One line received by the remote-log endpoints.
struct RemoteLogRow
{
	/// "message" (WriteLog.ashx) or "engine-error" (CountLogError.ashx).
	std::string Kind;
	std::string Game;
	std::string PlayerId;
	std::string Tag;
	int64_t Level = 0;
	std::string Time;
	std::string Message;
};

/// The server's database file: players with their profiles, sessions, and the remote log. Every change is one
/// transaction, so a failure leaves the previous state whole. Safe from any thread (one connection, locked).
/// Progress saves that arrive while a commit runs are committed together in the next transaction (group commit);
/// each caller returns once its own change is committed, woken alone. The log's checkpoints run on a thread of
/// their own.
///
/// Schema (user_version 1):
///   players(player_id BLOB 16 PRIMARY KEY, short_id UNIQUE, profile BLOB, last_timestamp, session_id)
///   sessions(session_id INTEGER PRIMARY KEY AUTOINCREMENT, player_id, opened_at)
///   remote_log(id, kind, game, player_id, tag, level, time, message)
class ProfileStore
{
public:
	static constexpr std::string_view FileName = "backend.sqlite";

	/// Opens or creates DataDirectory/backend.sqlite (the folder too). Throws SaveSystem::StorageError when the file
	/// cannot be opened or holds a schema of another version (it is left untouched).
	explicit ProfileStore(const std::filesystem::path& dataDirectory);

	/// The player; std::nullopt when unknown. Throws SaveSystem::StorageError.
	std::optional<StoredPlayer> LoadPlayer(const platform::runtime::Guid& playerId);
	/// Inserts a player with the next short id (1, 2, ...) and opens its first session at `openedAt` (ticks).
	/// Throws SaveSystem::StorageError (also when the id exists).
	CreatedPlayer CreatePlayer(const platform::runtime::Guid& playerId, std::span<const uint8_t> profile,
	                           int64_t openedAt);
	/// Opens a new session of a known player and makes it the current one; its id. Throws SaveSystem::StorageError.
	int64_t OpenSession(const platform::runtime::Guid& playerId, int64_t openedAt);
	/// Replaces the profile and the last command timestamp; returns once that is committed. Throws
	/// SaveSystem::StorageError when the player is unknown or the commit failed (the change is then not stored).
	void SaveProgress(const platform::runtime::Guid& playerId, std::span<const uint8_t> profile, int64_t lastTimestamp);

	/// Appends the rows in one transaction. Throws SaveSystem::StorageError.
	void AddLogRows(std::span<const RemoteLogRow> rows);
	/// Remote-log rows of one kind, in arrival order.
	std::vector<RemoteLogRow> LogRows(std::string_view kind);

private:
	/// One SaveProgress waiting for the commit of its group.
	struct PendingProgress
	{
		const platform::runtime::Guid& PlayerId;
		std::span<const uint8_t> Profile;
		int64_t LastTimestamp = 0;
		/// Set once its group's transaction ended; Error then tells a failure.
		std::atomic<bool> Done = false;
		std::string Error;
		/// Woken when Done is set, or when it is to commit the next group.
		std::condition_variable Wake;
	};

	void CreateSchema();
	/// Waits with the lock released, yielding the processor, until `mine` is done, no commit runs or `until`:
	/// waking a sleeping thread costs more than a commit when the cores are busy.
	void SpinWhileCommitting(const PendingProgress& mine, std::chrono::steady_clock::time_point until,
	                         std::unique_lock<std::mutex>& lock) const;
	/// Writes the group in one transaction; sets Error on the writes that were not stored. Never throws.
	void CommitGroup(std::span<PendingProgress* const> group);

	std::filesystem::path path;
	/// Guards the connection.
	std::mutex mutex;
	SaveSystem::SqliteDatabase connection;
	std::unique_ptr<SaveSystem::WalCheckpointer> checkpointer;
	/// How long a save stays awake waiting for a commit, set for the cores the process may use when it opened.
	std::chrono::microseconds spinLimit;
	/// Guards the saves waiting for a commit and the flag of the commit running.
	std::mutex pendingMutex;
	std::vector<PendingProgress*> pending;
	/// Written under pendingMutex; read without it while spinning.
	std::atomic<bool> committing = false;
};

} // namespace servers::backend::internal
