/*
 * Answers requests from a script instead of a network. Send and Script both call AssignScript, so
 * requests and outcomes pair up in order whichever arrives first, and Poll counts down the delays
 * and completes what is due.
 */
#include "platform/http/FakeTransport.h"

namespace platform::http
{

FakeReply FakeReply::Ok(std::vector<uint8_t> body)
{
	FakeReply reply;
	reply.Body = std::move(body);
	return reply;
}

FakeReply FakeReply::WithStatus(int status, std::string message)
{
	FakeReply reply;
	reply.Status = status;
	reply.StatusMessage = std::move(message);
	return reply;
}

FakeReply FakeReply::Error(std::string text)
{
	FakeReply reply;
	reply.Status = 0;
	reply.StatusMessage.clear();
	// The text must not be empty: Poll takes the failure path only when TransportError holds
	// something.
	reply.TransportError = std::move(text);
	return reply;
}

FakeReply FakeReply::Hang()
{
	FakeReply reply;
	reply.DelayPolls = NeverCompletes;
	return reply;
}

std::shared_ptr<HttpRequest> FakeTransport::Send(HttpRequestInfo info)
{
	auto request = std::make_shared<HttpRequest>(std::move(info));
	const std::string refusal = ValidateRequest(request->Info(), policy);
	if (!refusal.empty())
	{
		request->CompleteWithError(refusal);
		return request;
	}
	sent.push_back(request->Info());
	pending.push_back(Pending{request, false, {}});
	AssignScript();
	return request;
}

void FakeTransport::Script(FakeReply reply)
{
	script.push_back(std::move(reply));
	AssignScript();
}

void FakeTransport::AssignScript()
{
	for (Pending& entry : pending)
	{
		if (script.empty())
		{
			return;
		}
		// A request aborted before it got an outcome is skipped, so that outcome goes to the next
		// open request.
		if (!entry.hasReply && !entry.request->IsDone())
		{
			entry.reply = std::move(script.front());
			script.pop_front();
			entry.hasReply = true;
		}
	}
}

void FakeTransport::Poll()
{
	std::erase_if(pending, [](const Pending& entry) { return entry.request->IsDone(); });
	// Completion handlers may send again: work on the current entries only.
	std::vector<std::shared_ptr<HttpRequest>> due;
	for (Pending& entry : pending)
	{
		if (!entry.hasReply || entry.reply.DelayPolls == FakeReply::NeverCompletes)
		{
			continue;
		}
		// With DelayPolls 2, the first two polls count down to 0 and the third completes the
		// request.
		if (entry.reply.DelayPolls > 0)
		{
			--entry.reply.DelayPolls;
			continue;
		}
		due.push_back(entry.request);
	}
	for (const std::shared_ptr<HttpRequest>& request : due)
	{
		// Looked up afresh each time, because a handler run for an earlier request may have called
		// Send and moved the entries of pending.
		auto it = std::find_if(pending.begin(), pending.end(),
		                       [&](const Pending& entry) { return entry.request == request; });
		if (it == pending.end())
		{
			continue;
		}
		FakeReply reply = std::move(it->reply);
		// Erased before completing, so the handler no longer finds this request in pending.
		pending.erase(it);
		if (!reply.TransportError.empty())
		{
			request->CompleteWithError(reply.TransportError);
		}
		else
		{
			request->CompleteWithReply(reply.Status, reply.StatusMessage, std::move(reply.Body));
		}
	}
}

std::size_t FakeTransport::ActiveCount() const
{
	std::size_t count = 0;
	for (const Pending& entry : pending)
	{
		count += entry.request->IsDone() ? 0 : 1;
	}
	return count;
}

} // namespace platform::http
