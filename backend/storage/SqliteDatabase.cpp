/*
 * Wraps an SQLite connection and its prepared statements, turning engine failures into
 * StorageError. Cached prepares a statement once and lends it out through a handle whose
 * destructor resets it, so callers bind, step, read columns and then let the handle go.
 * SqliteTransaction builds on the same connection and rolls back unless its commit succeeded.
 */
#include "backend/storage/SqliteDatabase.h"

#include "backend/storage/IStorage.h"

#include <sqlite3.h>

namespace SaveSystem
{

SqliteDatabase::SqliteDatabase(const std::filesystem::path& path)
{
	const int code =
		sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
	if (code != SQLITE_OK)
	{
		// SQLite usually supplies a handle even when opening fails. The text is copied first
		// because it belongs to the connection closed next, and closing must happen here since a
		// throwing constructor gets no destructor call.
		const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
		sqlite3_close(db);
		db = nullptr;
		throw StorageError("cannot open " + path.string() + ": " + message);
	}
	sqlite3_busy_timeout(db, 5000);
	sqlite3_extended_result_codes(db, 1);
}

SqliteDatabase::~SqliteDatabase()
{
	// Finalizes the statements while the connection is still open; as members they would otherwise
	// be destroyed after the close.
	cache.clear();
	sqlite3_close_v2(db);
}

CachedStatement SqliteDatabase::Cached(std::string_view sql)
{
	auto found = cache.find(sql);
	if (found == cache.end())
	{
		// The statement is prepared before the map gains an entry, so SQL that fails to prepare is
		// not cached. Holding it by pointer keeps its address stable for handles.
		found = cache.emplace(std::string(sql), std::make_unique<SqliteStatement>(*this, sql)).first;
	}
	return CachedStatement(*found->second);
}

void SqliteDatabase::Execute(std::string_view sql)
{
	char* error = nullptr;
	// sqlite3_exec needs a terminating null, which a string_view does not promise.
	const std::string text(sql);
	if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
	{
		const std::string message = error != nullptr ? error : LastError();
		sqlite3_free(error);
		throw StorageError(message);
	}
}

int SqliteDatabase::Changes() const
{
	return sqlite3_changes(db);
}

int64_t SqliteDatabase::LastInsertRowId() const
{
	return sqlite3_last_insert_rowid(db);
}

std::string SqliteDatabase::LastError() const
{
	return sqlite3_errmsg(db);
}

SqliteStatement::SqliteStatement(SqliteDatabase& owner, std::string_view sql) : database(owner)
{
	// The length is passed, so the text needs no terminator. Only the first statement in it is
	// compiled.
	Check(sqlite3_prepare_v2(owner.Handle(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
}

SqliteStatement::~SqliteStatement()
{
	sqlite3_finalize(statement);
}

// For calls that report success as SQLITE_OK; Step handles its own codes because a row or
// completion is not SQLITE_OK.
void SqliteStatement::Check(int code)
{
	if (code != SQLITE_OK)
	{
		throw StorageError(database.LastError());
	}
}

void SqliteStatement::BindInt64(int index, int64_t value)
{
	Check(sqlite3_bind_int64(statement, index, value));
}

namespace
{

/// A zero-length blob needs a non-null pointer, or SQLite binds NULL.
const uint8_t* BlobData(std::span<const uint8_t> value)
{
	static const uint8_t empty = 0;
	return value.empty() ? &empty : value.data();
}

} // namespace

void SqliteStatement::BindBlob(int index, std::span<const uint8_t> value)
{
	Check(sqlite3_bind_blob64(statement, index, BlobData(value), value.size(), SQLITE_TRANSIENT));
}

void SqliteStatement::BindBlobInPlace(int index, std::span<const uint8_t> value)
{
	Check(sqlite3_bind_blob64(statement, index, BlobData(value), value.size(), SQLITE_STATIC));
}

void SqliteStatement::BindText(int index, std::string_view value)
{
	Check(sqlite3_bind_text64(statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::BindNull(int index)
{
	Check(sqlite3_bind_null(statement, index));
}

bool SqliteStatement::Step()
{
	const int code = sqlite3_step(statement);
	if (code == SQLITE_ROW)
	{
		return true;
	}
	if (code == SQLITE_DONE)
	{
		return false;
	}
	throw StorageError(database.LastError());
}

void SqliteStatement::Reset()
{
	// The result is ignored because it repeats the last step's error, which Step has already
	// thrown. Resetting alone keeps the old bindings, hence the second call.
	sqlite3_reset(statement);
	sqlite3_clear_bindings(statement);
}

bool SqliteStatement::IsNull(int column) const
{
	return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

int64_t SqliteStatement::ColumnInt64(int column) const
{
	return sqlite3_column_int64(statement, column);
}

std::vector<uint8_t> SqliteStatement::ColumnBlob(int column) const
{
	const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
	const int size = sqlite3_column_bytes(statement, column);
	// A zero-length blob also yields a null pointer, so NULL and empty look alike here; use IsNull
	// to separate them.
	if (data == nullptr || size <= 0)
	{
		return {};
	}
	return {data, data + size};
}

std::string SqliteStatement::ColumnText(int column) const
{
	const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
	const int size = sqlite3_column_bytes(statement, column);
	if (text == nullptr || size <= 0)
	{
		return {};
	}
	return {text, static_cast<size_t>(size)};
}

CachedStatement::~CachedStatement()
{
	// Also ends a select left before its last row, which would otherwise keep its read transaction
	// open.
	statement.Reset();
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& owner) : database(owner)
{
	// IMMEDIATE takes the write lock now, so a conflict shows up here instead of at the first
	// write.
	database.Cached("BEGIN IMMEDIATE")->Step();
}

SqliteTransaction::~SqliteTransaction()
{
	if (!committed)
	{
		// An exception leaving a destructor would terminate the program.
		try
		{
			database.Execute("ROLLBACK");
		}
		catch (const StorageError&)
		{
			// Nothing was committed; a failed rollback leaves the database as it was before BEGIN.
		}
	}
}

void SqliteTransaction::Commit()
{
	database.Cached("COMMIT")->Step();
	// Set only after the step succeeds, so a throwing commit still leads to a rollback.
	committed = true;
}

} // namespace SaveSystem
