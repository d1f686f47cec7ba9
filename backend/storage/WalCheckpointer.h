#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace SaveSystem
{

class SqliteDatabase;

/// Moves the WAL checkpoints of a database in WAL mode off its writer: once a commit leaves `backgroundPages` pages
/// in the log, a thread of its own copies them into the database over a connection of its own, while the writer goes
/// on committing. Should the log reach `inlinePages` all the same, the committing writer checkpoints as SQLite
/// itself would, so the log stays bounded. Durability is the writer's own: a checkpoint only copies committed pages.
class WalCheckpointer
{
public:
	/// Takes over the checkpoints of `writer` (the database at `path`), which must outlive this. Throws
	/// SaveSystem::StorageError when the second connection cannot be opened.
	WalCheckpointer(SqliteDatabase& writer, const std::filesystem::path& path, int backgroundPages, int inlinePages);
	/// Finishes a requested checkpoint, then hands the checkpoints back to the writer.
	~WalCheckpointer();
	WalCheckpointer(const WalCheckpointer&) = delete;
	WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
	static int OnCommit(void* self, sqlite3* db, const char* schema, int logPages);
	void Run();

	SqliteDatabase& writer;
	const int backgroundPages;
	const int inlinePages;
	std::unique_ptr<SqliteDatabase> own;
	std::mutex mutex;
	std::condition_variable wanted;
	bool requested = false;
	bool stopping = false;
	std::thread thread;
};

} // namespace SaveSystem
