/*
 * Stores the tree's clock at the start and compares against it, so no time is summed up per tick.
 */
#include "platform/bt/Wait.h"

#include "platform/bt/BehaviorTree.h"

namespace platform::bt
{

void Wait::OnStart()
{
	startTime = Owner()->Clock();
}

TaskStatus Wait::OnUpdate()
{
	return Owner()->Clock() - startTime >= static_cast<double>(seconds) ? TaskStatus::Success : TaskStatus::Running;
}

} // namespace platform::bt
