/*
 * Guards state changes by asserting that an engine scope is open on the calling thread; the
 * development variant skips the check in other builds.
 */
#include "shared_logic/engine/SharedCommandCallstack.h"

#include "platform/core/Application.h"
#include "platform/core/Assert.h"

namespace TavrikLib::SharedLogicBase
{

void SharedCommandCallstack::CheckCallstack()
{
	platform::core::Assert(EngineScope::IsOpen(),
	                       "<b>You should't change state from client directly! Please use CommandHelper</b>");
}

void SharedCommandCallstack::CheckInDevelopmentBuild()
{
	if (platform::core::Application::Current().IsDevelopmentBuild())
	{
		CheckCallstack();
	}
}

} // namespace TavrikLib::SharedLogicBase
