#pragma once

#include "platform/runtime/Guid.h"
#include "shared_logic/engine/ISharedLogic.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace Zarnok
{
class Definitions;
}

namespace servers::backend::internal
{

/// One player's live state between calls. Lock Mutex while using it; Core is null until loaded, and is reset when a
/// failure may have left it unlike the database.
struct PlayerEntry
{
	std::mutex Mutex;
	std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> Core;
	/// The tables Core runs on (the service's current or previous ones).
	const Zarnok::Definitions* CoreTables = nullptr;
	int32_t ShortId = 0;
	int64_t SessionId = 0;
	/// Timestamp of the last accepted command (ticks).
	int64_t LastTimestamp = 0;
};

/// The players' live entries by id. An entry stays while someone holds it; beyond the limit, entries nobody holds
/// are dropped (their cores are rebuilt from the database when next needed). Safe from any thread.
class PlayerCache
{
public:
	/// [Limit: >= 1]
	explicit PlayerCache(std::size_t maxEntries);

	/// The player's entry, made empty (no core) when it is not cached.
	std::shared_ptr<PlayerEntry> Acquire(const platform::runtime::Guid& playerId);

private:
	void Trim();

	std::mutex mutex;
	std::size_t limit;
	std::map<platform::runtime::Guid, std::shared_ptr<PlayerEntry>> entries;
};

} // namespace servers::backend::internal
