/*
 * Takes an operation once from running to done and then tells its completion handlers. Complete
 * and Fail both end in Finish, and the done flag makes later calls do nothing, so the first
 * outcome stands. Handlers run behind a guard that logs what they throw.
 */
#include "platform/core/AsyncOperation.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace platform::core
{
namespace
{

void CallGuarded(const AsyncOperation::CompletedHandler& handler, AsyncOperation& operation)
{
	try
	{
		handler(operation);
	}
	catch (const std::exception& exception)
	{
		Log::Exception(exception, "completion handler of an asynchronous operation");
	}
	catch (...)
	{
		Log::Error("completion handler of an asynchronous operation threw a non-standard exception");
	}
}

} // namespace

void AsyncOperation::OnCompleted(CompletedHandler handler)
{
	if (!handler)
	{
		return;
	}
	if (done)
	{
		CallGuarded(handler, *this);
		return;
	}
	handlers.push_back(std::move(handler));
}

void AsyncOperation::SetProgress(float value)
{
	if (!done)
	{
		progress = std::clamp(value, 0.0f, 1.0f);
	}
}

void AsyncOperation::Complete()
{
	if (!done)
	{
		progress = 1.0f;
		Finish();
	}
}

void AsyncOperation::Fail(std::string reason)
{
	// Succeeded takes an empty error for success, so a failure must carry text. This is checked
	// even when the operation is already done.
	Assert(!reason.empty(), "AsyncOperation::Fail needs a reason");
	if (!done)
	{
		error = std::move(reason);
		Finish();
	}
}

void AsyncOperation::Finish()
{
	done = true;
	// Handlers added while these run are called at once (done is already set), so this list no longer grows.
	std::vector<CompletedHandler> pending = std::move(handlers);
	// A moved-from vector has no guaranteed content, so it is emptied explicitly.
	handlers.clear();
	for (const CompletedHandler& handler : pending)
	{
		CallGuarded(handler, *this);
	}
}

} // namespace platform::core
