#include "shell/startup/SharedLogicServices.h"

namespace Zarnok
{

SharedLogicServices::SharedLogicServices() = default;
SharedLogicServices::~SharedLogicServices() = default;

void SharedLogicServices::Update()
{
	stack.Update();
}

void SharedLogicServices::LateUpdate()
{
	stack.LateUpdate();
}

void SharedLogicServices::OnApplicationPause(bool paused)
{
	if (paused)
	{
		stack.SaveBufferedCommands();
	}
}

void SharedLogicServices::OnApplicationQuit()
{
	stack.SaveBufferedCommands();
}

void SharedLogicServices::OnDestroy()
{
	stack.SaveBufferedCommands();
}

} // namespace Zarnok
