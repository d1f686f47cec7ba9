/*
 * Keeps players, sessions and log rows in one SQLite database, over a single connection guarded by
 * mutex. Progress saves go another way: callers queue a record under pendingMutex, and one of them
 * commits the whole queue in a single transaction while the others spin, then sleep, until theirs
 * is marked done. The committing caller lets go of pendingMutex before it takes mutex, so further
 * saves can queue during a commit.
 */
#include "servers/backend/internal/ProfileStore.h"

#include <sched.h>

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace servers::backend::internal
{

namespace
{

constexpr int64_t SchemaVersion = 1;
/// Log pages after which the checkpoint thread copies them into the database (16 MB: a copy costs about the same
/// whatever the number of pages, as the same players' pages are written again and again), and after which the
/// writer does.
constexpr int BackgroundCheckpointPages = 4000;
constexpr int InlineCheckpointPages = 10000;
/// How long a save waits awake for the commit before it sleeps: about two commits of a busy server. On one core
/// it sleeps at once, as its waiting would only take the processor from the commit.
std::chrono::microseconds SpinLimit()
{
	// Counts the cores this process may run on, not those of the machine. If the call fails, the
	// answer is a limit of zero, as for one core.
	cpu_set_t cores;
	const bool several = sched_getaffinity(0, sizeof(cores), &cores) == 0 && CPU_COUNT(&cores) > 1;
	return several ? std::chrono::microseconds(200) : std::chrono::microseconds(0);
}

std::filesystem::path DatabasePath(const std::filesystem::path& dataDirectory)
{
	// A folder that exists already is no error for create_directories.
	std::error_code error;
	std::filesystem::create_directories(dataDirectory, error);
	if (error)
	{
		throw SaveSystem::StorageError("cannot create the data folder " + dataDirectory.string() + ": " +
		                               error.message());
	}
	return dataDirectory / ProfileStore::FileName;
}

std::span<const uint8_t> IdBytes(const platform::runtime::Guid& playerId)
{
	return playerId.ToByteArray();
}

// Runs inside the caller's transaction, so the new session row and the player's session_id are
// committed together. When no player row matches, the exception leaves before the caller's Commit.
int64_t InsertSession(SaveSystem::SqliteDatabase& connection, const platform::runtime::Guid& playerId, int64_t openedAt)
{
	SaveSystem::SqliteStatement insert(connection, "INSERT INTO sessions(player_id, opened_at) VALUES(?1, ?2)");
	insert.BindBlob(1, IdBytes(playerId));
	insert.BindInt64(2, openedAt);
	insert.Step();
	const int64_t sessionId = connection.LastInsertRowId();
	SaveSystem::SqliteStatement update(connection, "UPDATE players SET session_id = ?1 WHERE player_id = ?2");
	update.BindInt64(1, sessionId);
	update.BindBlob(2, IdBytes(playerId));
	update.Step();
	if (connection.Changes() != 1)
	{
		throw SaveSystem::StorageError("cannot open a session: unknown player");
	}
	return sessionId;
}

} // namespace

// DatabasePath creates the folder before the connection opens the file in it. The checkpointer is
// made last, once CreateSchema has switched the database to WAL mode.
ProfileStore::ProfileStore(const std::filesystem::path& dataDirectory)
	: path(DatabasePath(dataDirectory))
	, connection(path)
	, spinLimit(SpinLimit())
{
	CreateSchema();
	checkpointer = std::make_unique<SaveSystem::WalCheckpointer>(connection, path, BackgroundCheckpointPages,
	                                                             InlineCheckpointPages);
}

void ProfileStore::CreateSchema()
{
	// Both settings must precede the transaction, as SQLite refuses to change them inside one.
	// NORMAL in WAL mode does not sync the log at each commit: a power cut can lose the latest
	// commits but does not corrupt the database.
	connection.Execute("PRAGMA journal_mode=WAL");
	connection.Execute("PRAGMA synchronous=NORMAL");
	SaveSystem::SqliteStatement version(connection, "PRAGMA user_version");
	version.Step();
	const int64_t found = version.ColumnInt64(0);
	// 0 is what SQLite reports for a database whose version was never set, such as a new file.
	if (found != 0 && found != SchemaVersion)
	{
		throw SaveSystem::StorageError("the database holds schema version " + std::to_string(found) +
		                               ", this server knows " + std::to_string(SchemaVersion));
	}
	// The tables and the version number are committed together, so a start that is cut off leaves
	// version 0 and the next one begins again. On a database that is set up already, IF NOT EXISTS
	// makes this a repeat without effect.
	SaveSystem::SqliteTransaction transaction(connection);
	connection.Execute("CREATE TABLE IF NOT EXISTS players("
	                   "player_id BLOB PRIMARY KEY CHECK(length(player_id) = 16), "
	                   "short_id INTEGER NOT NULL UNIQUE, "
	                   "profile BLOB NOT NULL, "
	                   "last_timestamp INTEGER NOT NULL DEFAULT 0, "
	                   "session_id INTEGER NOT NULL DEFAULT 0)");
	connection.Execute("CREATE TABLE IF NOT EXISTS sessions("
	                   "session_id INTEGER PRIMARY KEY AUTOINCREMENT, "
	                   "player_id BLOB NOT NULL REFERENCES players(player_id), "
	                   "opened_at INTEGER NOT NULL)");
	connection.Execute("CREATE TABLE IF NOT EXISTS remote_log("
	                   "id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, game TEXT NOT NULL, "
	                   "player_id TEXT NOT NULL, tag TEXT NOT NULL, level INTEGER NOT NULL, time TEXT NOT NULL, "
	                   "message TEXT NOT NULL)");
	connection.Execute("PRAGMA user_version = 1");
	transaction.Commit();
}

std::optional<StoredPlayer> ProfileStore::LoadPlayer(const platform::runtime::Guid& playerId)
{
	std::lock_guard lock(mutex);
	SaveSystem::SqliteStatement select(connection, "SELECT short_id, profile, last_timestamp, session_id FROM players "
	                                               "WHERE player_id = ?1");
	select.BindBlob(1, IdBytes(playerId));
	if (!select.Step())
	{
		return std::nullopt;
	}
	StoredPlayer player;
	player.PlayerId = playerId;
	player.ShortId = static_cast<int32_t>(select.ColumnInt64(0));
	player.Profile = select.ColumnBlob(1);
	player.LastTimestamp = select.ColumnInt64(2);
	player.SessionId = select.ColumnInt64(3);
	return player;
}

CreatedPlayer ProfileStore::CreatePlayer(const platform::runtime::Guid& playerId, std::span<const uint8_t> profile,
                                         int64_t openedAt)
{
	std::lock_guard lock(mutex);
	SaveSystem::SqliteTransaction transaction(connection);
	CreatedPlayer created;
	{
		// An empty table gives 1, and a highest id of 41 gives 42. The mutex is held until the
		// insert is committed, so two creations through this store cannot take the same number.
		SaveSystem::SqliteStatement next(connection, "SELECT COALESCE(MAX(short_id), 0) + 1 FROM players");
		next.Step();
		created.ShortId = static_cast<int32_t>(next.ColumnInt64(0));
	}
	SaveSystem::SqliteStatement insert(connection,
	                                   "INSERT INTO players(player_id, short_id, profile) VALUES(?1, ?2, ?3)");
	insert.BindBlob(1, IdBytes(playerId));
	insert.BindInt64(2, created.ShortId);
	insert.BindBlob(3, profile);
	insert.Step();
	created.SessionId = InsertSession(connection, playerId, openedAt);
	transaction.Commit();
	return created;
}

int64_t ProfileStore::OpenSession(const platform::runtime::Guid& playerId, int64_t openedAt)
{
	std::lock_guard lock(mutex);
	SaveSystem::SqliteTransaction transaction(connection);
	const int64_t sessionId = InsertSession(connection, playerId, openedAt);
	transaction.Commit();
	return sessionId;
}

void ProfileStore::SaveProgress(const platform::runtime::Guid& playerId, std::span<const uint8_t> profile,
                                int64_t lastTimestamp)
{
	// The queue holds a pointer to this local record, and the record refers to the caller's
	// profile bytes. The method must therefore not return before Done is set.
	PendingProgress mine{playerId, profile, lastTimestamp, false, {}, {}};
	std::unique_lock lock(pendingMutex);
	pending.push_back(&mine);
	// The deadline is fixed once, so repeated spins share one limit.
	const auto spinUntil = std::chrono::steady_clock::now() + spinLimit;
	while (!mine.Done)
	{
		if (committing)
		{
			if (std::chrono::steady_clock::now() < spinUntil)
			{
				SpinWhileCommitting(mine, spinUntil, lock);
			}
			else
			{
				// A wake-up means either that this save is done or that it should commit the next
				// group. The loop tells them apart by testing Done and committing again, which
				// also covers spurious wake-ups.
				mine.Wake.wait(lock);
			}
			continue;
		}
		// No commit runs: this caller commits every save waiting, its own among them.
		committing = true;
		// Taking the whole queue leaves an empty one for saves that arrive during the commit. If A
		// commits alone while B and C queue, A then wakes B, and B commits both.
		const std::vector<PendingProgress*> group = std::exchange(pending, {});
		lock.unlock();
		CommitGroup(group);
		lock.lock();
		// The lock stays held through this loop. A saver that sees Done must take the lock before
		// it can return, so its record still exists when notify_one is called on it.
		for (PendingProgress* write : group)
		{
			write->Done = true;
			write->Wake.notify_one();
		}
		committing = false;
		// Saves that queued during the commit may all be asleep with nobody committing. Waking one
		// is enough, as it commits the rest.
		if (!pending.empty())
		{
			pending.front()->Wake.notify_one();
		}
	}
	// Each caller throws only its own error, whichever thread ran the commit.
	if (!mine.Error.empty())
	{
		throw SaveSystem::StorageError(mine.Error);
	}
}

// Called and left with the lock held, but spins without it, since the committing thread needs it
// to publish the result. It returns no reason for stopping; the caller tests the state again.
void ProfileStore::SpinWhileCommitting(const PendingProgress& mine, std::chrono::steady_clock::time_point until,
                                       std::unique_lock<std::mutex>& lock) const
{
	lock.unlock();
	while (!mine.Done.load(std::memory_order_acquire) && committing.load(std::memory_order_acquire) &&
	       std::chrono::steady_clock::now() < until)
	{
		std::this_thread::yield();
	}
	lock.lock();
}

// Errors go into the records instead of being thrown: an exception leaving here would skip the
// code that sets Done and clears committing, and the other savers would wait on.
void ProfileStore::CommitGroup(std::span<PendingProgress* const> group)
{
	std::lock_guard lock(mutex);
	try
	{
		SaveSystem::SqliteTransaction transaction(connection);
		const SaveSystem::CachedStatement update =
			connection.Cached("UPDATE players SET profile = ?1, last_timestamp = ?2 WHERE player_id = ?3");
		for (PendingProgress* write : group)
		{
			update->BindBlobInPlace(1, write->Profile); // its saver waits until the group is committed
			update->BindInt64(2, write->LastTimestamp);
			update->BindBlob(3, IdBytes(write->PlayerId));
			update->Step();
			// An unknown player fails only its own save; the rest of the group is still committed.
			if (connection.Changes() != 1)
			{
				write->Error = "cannot save progress: unknown player";
			}
			// SQLite takes new bindings for a statement that has been stepped only after a reset.
			update->Reset();
		}
		transaction.Commit();
	}
	catch (const std::exception& error)
	{
		for (PendingProgress* write : group)
		{
			// A save already marked as an unknown player keeps that more exact message when the
			// whole transaction fails.
			if (write->Error.empty())
			{
				write->Error = error.what();
			}
		}
	}
}

void ProfileStore::AddLogRows(std::span<const RemoteLogRow> rows)
{
	std::lock_guard lock(mutex);
	// One transaction spares a commit for each row, and an exception on one row skips the Commit
	// for all of them.
	SaveSystem::SqliteTransaction transaction(connection);
	SaveSystem::SqliteStatement insert(connection,
	                                   "INSERT INTO remote_log(kind, game, player_id, tag, level, time, message) "
	                                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
	for (const RemoteLogRow& row : rows)
	{
		insert.BindText(1, row.Kind);
		insert.BindText(2, row.Game);
		insert.BindText(3, row.PlayerId);
		insert.BindText(4, row.Tag);
		insert.BindInt64(5, row.Level);
		insert.BindText(6, row.Time);
		insert.BindText(7, row.Message);
		insert.Step();
		insert.Reset();
	}
	transaction.Commit();
}

std::vector<RemoteLogRow> ProfileStore::LogRows(std::string_view kind)
{
	std::lock_guard lock(mutex);
	SaveSystem::SqliteStatement select(connection,
	                                   "SELECT kind, game, player_id, tag, level, time, message FROM remote_log "
	                                   "WHERE kind = ?1 ORDER BY id");
	// Columns are read by position below, so the SELECT list and the order of the ColumnText and
	// ColumnInt64 calls must change together. Ids grow with each insert, so rows come back oldest
	// first.
	select.BindText(1, kind);
	std::vector<RemoteLogRow> rows;
	while (select.Step())
	{
		rows.push_back({select.ColumnText(0), select.ColumnText(1), select.ColumnText(2), select.ColumnText(3),
		                select.ColumnInt64(4), select.ColumnText(5), select.ColumnText(6)});
	}
	return rows;
}

} // namespace servers::backend::internal
