/*
 * Logs a failed check before throwing, so the message remains even if the exception is swallowed.
 */
#include "platform/core/Assert.h"

#include "platform/core/Log.h"

namespace platform::core
{

void Assert(bool condition, std::string_view message)
{
	if (condition)
	{
		return;
	}
	Log::Assertion(message);
	throw AssertionException(std::string(message));
}

} // namespace platform::core
