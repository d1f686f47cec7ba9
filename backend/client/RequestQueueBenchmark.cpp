#include "backend/client/RequestQueueBenchmark.h"

#include "backend/client/RequestQueue.h"
#include "backend/client/ResponseCodeName.h"
#include "backend/protocol/BackendEnvelope.h"
#include "platform/core/Assert.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace TavrikLib::Backend
{
namespace
{

// The method a captured header is for, by its filled slot.
std::string MethodOf(const S::Request& header)
{
	if (header.InitRequest)
	{
		return "InitRequest";
	}
	if (header.ProcessCommandsBatchRequest)
	{
		return "ProcessCommandsBatchRequest";
	}
	if (header.DefsRequest)
	{
		return "DefsRequest";
	}
	return "SyncTime";
}

} // namespace

RequestQueueBenchmark::RequestQueueBenchmark(RequestQueue& requestQueue, const platform::core::IClock& realTime,
                                             std::vector<std::vector<uint8_t>> captures, int32_t passCount)
	: queue(requestQueue)
	, clock(realTime)
	, allRequests(std::move(captures))
	, passes(passCount)
{
	platform::core::Assert(passCount >= 1, "RequestQueueBenchmark: at least one pass");
}

void RequestQueueBenchmark::Start()
{
	startNanoseconds = clock.Nanoseconds();
	RunNewTest();
}

void RequestQueueBenchmark::RunNewTest()
{
	S::Request header;
	header.InitRequest = S::InitRequest{};
	queue.SendRequest(
		"InitRequest", std::move(header),
		[this](const S::Response& reply, const S::DataCollection&) { OnRequestComplete(reply); }, std::nullopt,
		std::nullopt, false);
}

void RequestQueueBenchmark::OnRequestComplete(const S::Response& reply)
{
	totalRequestCount += static_cast<int32_t>(allRequests.size());
	std::size_t queued = 0;
	std::vector<std::pair<std::string, std::vector<uint8_t>>> bodies;
	for (const std::vector<uint8_t>& capture : allRequests)
	{
		auto decoded = S::ReadRequestBody(capture);
		if (!decoded.Ok())
		{
			platform::core::Log::Warning("RequestQueueBenchmark: skipping a capture: " + decoded.Message);
			continue;
		}
		decoded.Value.Request.UserId = reply.PlayerId;
		bodies.emplace_back(MethodOf(decoded.Value.Request),
		                    S::BuildRequestBody(decoded.Value.Request, decoded.Value.Data, decoded.Value.State));
	}
	if (bodies.empty())
	{
		finished = true;
		return;
	}
	for (auto& [method, body] : bodies)
	{
		const bool last = ++queued == bodies.size();
		queue.SendRequestSerialized(
			method, std::move(body),
			[this, last](const S::Response& response, const S::DataCollection&)
			{
				if (response.ResponseCode != S::ResponseCode::OK)
				{
					platform::core::Log::Warning("RequestQueueBenchmark: " + ResponseCodeName(response.ResponseCode));
				}
				if (!last)
				{
					return;
				}
				currentPass += 1;
				if (currentPass < passes)
				{
					RunNewTest();
					return;
				}
				finished = true;
				platform::core::Log::Info("Total requests: " + std::to_string(totalRequestCount));
				platform::core::Log::Info("Spent time: " + std::to_string(platform::core::NanosecondsToSeconds(
															   clock.Nanoseconds() - startNanoseconds)));
			});
	}
}

} // namespace TavrikLib::Backend
