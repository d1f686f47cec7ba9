#include "platform/http/HttpRequest.h"

namespace platform::http
{

void HttpRequest::Abort()
{
	if (done)
	{
		return;
	}
	aborted = true;
	CompleteWithError(AbortedError);
}

void HttpRequest::CompleteWithReply(int status, std::string message, std::vector<uint8_t> body)
{
	if (done)
	{
		return;
	}
	statusCode = status;
	statusMessage = std::move(message);
	responseBody = std::move(body);
	Finish();
}

void HttpRequest::CompleteWithError(std::string errorText)
{
	if (done)
	{
		return;
	}
	error = errorText.empty() ? std::string("Transport error") : std::move(errorText);
	Finish();
}

void HttpRequest::Finish()
{
	done = true;
	if (onComplete)
	{
		// The handler may drop the last reference to this request: move it out first.
		CompletionHandler handler = std::move(onComplete);
		onComplete = nullptr;
		handler(*this);
	}
}

} // namespace platform::http
