#include "shared_logic/engine/SharedCommandCallstack.h"

#include "platform/core/Application.h"
#include "platform/core/Assert.h"

namespace TavrikLib::SharedLogicBase
{

namespace
{
thread_local int openEngineScopes = 0;
}

SharedCommandCallstack::EngineScope::EngineScope()
{
	++openEngineScopes;
}

SharedCommandCallstack::EngineScope::~EngineScope()
{
	--openEngineScopes;
}

void SharedCommandCallstack::CheckCallstack()
{
	platform::core::Assert(openEngineScopes > 0,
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
