#pragma once

#include "servers/backend/BackendOptions.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace servers::backend::internal
{

/// Per-player post counts and byte totals in fixed windows of a minute and an hour. Safe from any thread.
class RemoteLogBudget
{
public:
	explicit RemoteLogBudget(RemoteLogLimits limits);

	/// Charges a post of bytes to player at nowTicks (100 ns ticks); false, and nothing charged, when it would pass
	/// the player's posts per minute or bytes per hour.
	bool TryCharge(const std::string& player, std::size_t bytes, int64_t nowTicks);

private:
	struct Usage
	{
		int64_t MinuteStart = 0;
		uint32_t Posts = 0;
		int64_t HourStart = 0;
		std::size_t Bytes = 0;
	};

	/// Forgets players whose hour is over.
	void Prune(int64_t nowTicks);

	RemoteLogLimits limits;
	std::mutex mutex;
	std::map<std::string, Usage> usage;
};

} // namespace servers::backend::internal
