#pragma once

#include <functional>
#include <vector>

namespace platform::core::internal
{

/// The main-thread queue of one engine. Posting goes through one process-wide lock that also guards which queue
/// is current, so a worker never posts into a queue that is being destroyed.
class PostedCalls
{
public:
	PostedCalls() = default;
	~PostedCalls();
	PostedCalls(const PostedCalls&) = delete;
	PostedCalls& operator=(const PostedCalls&) = delete;

	/// Makes queue (or none) the one MainThreadQueue::Post feeds.
	static void SetCurrent(PostedCalls* queue);
	/// Any thread: appends to the current queue. False when there is none.
	static bool PostToCurrent(std::function<void()> call);
	/// Main thread: runs the calls posted so far, in posting order; calls posted meanwhile wait for the next run.
	void RunPosted();

private:
	std::vector<std::function<void()>> posted;  // guarded by the process-wide lock
	std::vector<std::function<void()>> running; // main thread only; keeps its capacity between frames
};

} // namespace platform::core::internal
