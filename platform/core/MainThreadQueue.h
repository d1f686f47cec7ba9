#pragma once

#include <functional>

namespace platform::core
{

/// Hands work from worker threads to the main thread: posted calls run in phase 2 of the current engine's next
/// frame, in posting order. A call that throws is logged and the others still run.
class MainThreadQueue
{
public:
	/// Any thread. Queues call for the current engine. Returns false and drops call when no engine is current
	/// (before start-up or after shut-down) or call is empty.
	static bool Post(std::function<void()> call);
};

} // namespace platform::core
