#include "backend/storage/WalCheckpointer.h"

#include "backend/storage/SqliteDatabase.h"

#include <sqlite3.h>

namespace SaveSystem
{

namespace
{

/// The log size at which SQLite checkpoints on its own.
constexpr int SqliteDefaultCheckpointPages = 1000;

} // namespace

WalCheckpointer::WalCheckpointer(SqliteDatabase& writerDatabase, const std::filesystem::path& path, int background,
                                 int inlineLimit)
	: writer(writerDatabase)
	, backgroundPages(background)
	, inlinePages(inlineLimit)
	, own(std::make_unique<SqliteDatabase>(path))
{
	// A connection opens the log only once it has read the database; until then its checkpoints do nothing.
	own->Execute("SELECT count(*) FROM sqlite_master");
	sqlite3_wal_hook(writer.Handle(), &WalCheckpointer::OnCommit, this);
	thread = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer()
{
	{
		std::lock_guard lock(mutex);
		stopping = true;
	}
	wanted.notify_one();
	thread.join();
	sqlite3_wal_autocheckpoint(writer.Handle(), SqliteDefaultCheckpointPages);
}

int WalCheckpointer::OnCommit(void* self, sqlite3* db, const char* schema, int logPages)
{
	auto& checkpointer = *static_cast<WalCheckpointer*>(self);
	if (logPages >= checkpointer.inlinePages)
	{
		// The thread fell behind (or the writer never pauses long enough for a full copy): copy here.
		sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
	}
	else if (logPages >= checkpointer.backgroundPages)
	{
		{
			std::lock_guard lock(checkpointer.mutex);
			checkpointer.requested = true;
		}
		checkpointer.wanted.notify_one();
	}
	return SQLITE_OK;
}

void WalCheckpointer::Run()
{
	std::unique_lock lock(mutex);
	while (true)
	{
		wanted.wait(lock, [this] { return requested || stopping; });
		if (!requested)
		{
			return;
		}
		requested = false;
		lock.unlock();
		// A passive checkpoint takes no lock the writer waits on; a busy database only leaves pages for the next one.
		sqlite3_wal_checkpoint_v2(own->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
		lock.lock();
	}
}

} // namespace SaveSystem
