#include "servers/backend/internal/PlayerCache.h"

namespace servers::backend::internal
{

PlayerCache::PlayerCache(std::size_t maxEntries) : limit(maxEntries < 1 ? 1 : maxEntries) {}

std::shared_ptr<PlayerEntry> PlayerCache::Acquire(const platform::runtime::Guid& playerId)
{
	std::lock_guard lock(mutex);
	std::shared_ptr<PlayerEntry>& slot = entries[playerId];
	if (slot)
	{
		return slot;
	}
	slot = std::make_shared<PlayerEntry>();
	std::shared_ptr<PlayerEntry> entry = slot; // held, so Trim keeps it
	Trim();
	return entry;
}

void PlayerCache::Trim()
{
	for (auto it = entries.begin(); it != entries.end() && entries.size() > limit;)
	{
		// use_count 1: only the cache holds it, so nobody is working on that player.
		it = it->second.use_count() == 1 ? entries.erase(it) : std::next(it);
	}
}

} // namespace servers::backend::internal
