#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace SaveSystem
{

class SqliteStatement;
class CachedStatement;

/// One SQLite connection (RAII), used from one thread at a time (the owner serialises access); a locked database is
/// retried for up to 5 s. Every failure throws SaveSystem::StorageError with the engine's message. Values are only
/// ever bound to statements, never spliced into their text.
class SqliteDatabase
{
public:
	/// Opens read-write, creating the file when missing.
	explicit SqliteDatabase(const std::filesystem::path& path);
	~SqliteDatabase();
	SqliteDatabase(const SqliteDatabase&) = delete;
	SqliteDatabase& operator=(const SqliteDatabase&) = delete;

	/// Runs statements without parameters or results (schema, pragmas, transaction control).
	void Execute(std::string_view sql);
	/// The one statement `sql` prepares, kept for the connection's life (prepared on first use); it is reset, with
	/// its bindings cleared, when the returned handle goes. One handle per statement at a time.
	CachedStatement Cached(std::string_view sql);
	/// Rows changed by the last insert, update or delete.
	int Changes() const;
	/// Row id of the last insert.
	int64_t LastInsertRowId() const;
	/// The engine's last error text.
	std::string LastError() const;

	sqlite3* Handle() const { return db; }

private:
	sqlite3* db = nullptr;
	std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> cache;
};

/// One prepared statement (RAII). Parameters are 1-based, columns 0-based.
class SqliteStatement
{
public:
	SqliteStatement(SqliteDatabase& database, std::string_view sql);
	~SqliteStatement();
	SqliteStatement(const SqliteStatement&) = delete;
	SqliteStatement& operator=(const SqliteStatement&) = delete;

	void BindInt64(int index, int64_t value);
	void BindBlob(int index, std::span<const uint8_t> value);
	/// BindBlob without a copy: `value` must stay as it is until the statement is reset or bound again.
	void BindBlobInPlace(int index, std::span<const uint8_t> value);
	void BindText(int index, std::string_view value);
	void BindNull(int index);

	/// True while a row is available; false when the statement is done.
	bool Step();
	/// Makes the statement ready to run again with new bindings.
	void Reset();

	bool IsNull(int column) const;
	int64_t ColumnInt64(int column) const;
	std::vector<uint8_t> ColumnBlob(int column) const;
	std::string ColumnText(int column) const;

private:
	void Check(int code);

	SqliteDatabase& database;
	sqlite3_stmt* statement = nullptr;
};

/// A statement of the connection's cache, in use until this goes (then reset for its next use).
class CachedStatement
{
public:
	explicit CachedStatement(SqliteStatement& cached) : statement(cached) {}
	~CachedStatement();
	CachedStatement(const CachedStatement&) = delete;
	CachedStatement& operator=(const CachedStatement&) = delete;

	SqliteStatement* operator->() const { return &statement; }
	SqliteStatement& operator*() const { return statement; }

private:
	SqliteStatement& statement;
};

/// Runs BEGIN IMMEDIATE on construction and ROLLBACK on destruction unless Commit ran.
class SqliteTransaction
{
public:
	explicit SqliteTransaction(SqliteDatabase& database);
	~SqliteTransaction();
	SqliteTransaction(const SqliteTransaction&) = delete;
	SqliteTransaction& operator=(const SqliteTransaction&) = delete;

	/// Throws StorageError when the commit fails (the destructor then rolls back).
	void Commit();

private:
	SqliteDatabase& database;
	bool committed = false;
};

} // namespace SaveSystem
