/*
 * Charges each post to a player's two windows, posts per minute and bytes per hour, under one
 * mutex. A window restarts at the first post after it ran out, or when the clock steps back behind
 * its start.
 */
#include "servers/backend/internal/RemoteLogBudget.h"

namespace servers::backend::internal
{
namespace
{

constexpr int64_t TicksPerMinute = 60LL * 10'000'000;
constexpr int64_t TicksPerHour = 60 * TicksPerMinute;

} // namespace

RemoteLogBudget::RemoteLogBudget(RemoteLogLimits budgetLimits) : limits(budgetLimits) {}

bool RemoteLogBudget::TryCharge(const std::string& player, std::size_t bytes, int64_t nowTicks)
{
	std::lock_guard lock(mutex);
	auto found = usage.find(player);
	if (found == usage.end())
	{
		if (usage.size() >= limits.MaxTrackedPlayers)
		{
			// Pruning waits until the table is full; if nobody's hour is over, the new player is
			// refused.
			Prune(nowTicks);
		}
		if (usage.size() >= limits.MaxTrackedPlayers)
		{
			return false;
		}
		found = usage.emplace(player, Usage{nowTicks, 0, nowTicks, 0}).first;
	}
	Usage& used = found->second;
	if (nowTicks - used.MinuteStart >= TicksPerMinute || nowTicks < used.MinuteStart)
	{
		used.MinuteStart = nowTicks;
		used.Posts = 0;
	}
	if (nowTicks - used.HourStart >= TicksPerHour || nowTicks < used.HourStart)
	{
		used.HourStart = nowTicks;
		used.Bytes = 0;
	}
	// Comparing with the bytes left avoids overflowing a sum: with 1000 allowed and 900 used, 100
	// passes and 101 is refused.
	if (used.Posts >= limits.PostsPerMinute || bytes > limits.BytesPerHour - used.Bytes)
	{
		return false;
	}
	++used.Posts;
	used.Bytes += bytes;
	return true;
}

void RemoteLogBudget::Prune(int64_t nowTicks)
{
	std::erase_if(usage, [nowTicks](const auto& entry) { return nowTicks - entry.second.HourStart >= TicksPerHour; });
}

} // namespace servers::backend::internal
