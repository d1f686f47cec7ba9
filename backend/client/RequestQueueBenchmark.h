#pragma once

#include <cstdint>
#include <vector>

namespace platform::core
{
class IClock;
}
namespace S
{
struct Response;
}

namespace TavrikLib::Backend
{

class RequestQueue;

/// Developer tool: replays captured signed bodies (RequestCapture) for a number of passes. Each pass sends
/// "InitRequest" and, on its reply, re-signs every capture under the replied player id and queues it serially; the
/// last reply of a pass starts the next. A non-OK reply to the last body stalls the run (the queue never calls the
/// item back), which is accepted for a tool that is watched while it runs.
class RequestQueueBenchmark
{
public:
	/// `queue` and `clock` borrowed; `passes` [Limit: >= 1].
	RequestQueueBenchmark(RequestQueue& queue, const platform::core::IClock& clock,
	                      std::vector<std::vector<uint8_t>> captures, int32_t passes);

	/// Starts the first pass.
	void Start();
	bool IsFinished() const { return finished; }
	int32_t TotalRequestCount() const { return totalRequestCount; }
	int32_t CurrentPass() const { return currentPass; }

private:
	void RunNewTest();
	void OnRequestComplete(const S::Response& reply);

	RequestQueue& queue;
	const platform::core::IClock& clock;
	std::vector<std::vector<uint8_t>> allRequests;
	int32_t passes;
	int32_t currentPass = 0;
	int32_t totalRequestCount = 0;
	int64_t startNanoseconds = 0;
	bool finished = false;
};

} // namespace TavrikLib::Backend
