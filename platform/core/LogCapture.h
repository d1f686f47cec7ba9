#pragma once

#include "platform/core/Log.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace platform::core
{

/// Records every log line written while it exists (any thread, synchronously), for tests that check what was
/// logged. Subscribes on construction and unsubscribes on destruction; not copyable.
class LogCapture
{
public:
	LogCapture();
	~LogCapture();
	LogCapture(const LogCapture&) = delete;
	LogCapture& operator=(const LogCapture&) = delete;

	/// A copy of the lines recorded so far, in logging order.
	std::vector<LogMessage> Messages() const;
	/// Number of recorded lines of this level.
	std::size_t Count(LogLevel level) const;
	/// True when a recorded line of this level has text containing fragment.
	bool Contains(LogLevel level, std::string_view fragment) const;
	/// Forgets the lines recorded so far.
	void Clear();

private:
	struct Store
	{
		std::mutex mutex;
		std::vector<LogMessage> messages;
	};

	// Shared with the listener: a raise already running on another thread may still append after removal.
	std::shared_ptr<Store> store = std::make_shared<Store>();
	LogListenerId listener = 0;
};

} // namespace platform::core
