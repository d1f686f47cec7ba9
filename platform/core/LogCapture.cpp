/*
 * Keeps a copy of log lines in a store that the listener lambda and the object share, with the
 * store's mutex guarding both the append and the queries. The listener runs on whichever thread
 * logs.
 */
#include "platform/core/LogCapture.h"

#include <algorithm>

namespace platform::core
{

LogCapture::LogCapture()
{
	listener = Log::AddListener(
		[shared = store](const LogMessage& line)
		{
			std::lock_guard lock(shared->mutex);
			shared->messages.push_back(line);
		});
}

LogCapture::~LogCapture()
{
	Log::RemoveListener(listener);
}

std::vector<LogMessage> LogCapture::Messages() const
{
	std::lock_guard lock(store->mutex);
	// The returned copy is built before the lock is released, so a concurrent append cannot
	// disturb it.
	return store->messages;
}

std::size_t LogCapture::Count(LogLevel level) const
{
	std::lock_guard lock(store->mutex);
	return static_cast<std::size_t>(std::count_if(store->messages.begin(), store->messages.end(),
	                                              [level](const LogMessage& line) { return line.Level == level; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const
{
	std::lock_guard lock(store->mutex);
	return std::any_of(store->messages.begin(), store->messages.end(),
	                   [level, fragment](const LogMessage& line)
	                   { return line.Level == level && line.Message.find(fragment) != std::string::npos; });
}

void LogCapture::Clear()
{
	std::lock_guard lock(store->mutex);
	store->messages.clear();
}

} // namespace platform::core
