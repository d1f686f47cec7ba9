/*
 * Passes a child's finished result through Decorate, which each subclass defines. Running skips
 * Decorate, so the overrides only tell success from failure. When Decorate itself returns Running,
 * the decorator stays active and its finished child starts afresh in the next tick.
 */
#include "platform/bt/Decorators.h"

namespace platform::bt
{

TaskStatus Decorator::OnUpdate()
{
	if (ChildCount() == 0)
	{
		return TaskStatus::Failure;
	}
	const TaskStatus childStatus = RunChild(Child(0));
	return childStatus == TaskStatus::Running ? TaskStatus::Running : Decorate(childStatus);
}

TaskStatus Inverter::Decorate(TaskStatus childStatus)
{
	return childStatus == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
}

TaskStatus ReturnSuccess::Decorate(TaskStatus /*childStatus*/)
{
	return TaskStatus::Success;
}

TaskStatus ReturnFailure::Decorate(TaskStatus /*childStatus*/)
{
	return TaskStatus::Failure;
}

TaskStatus UntilFailure::Decorate(TaskStatus childStatus)
{
	return childStatus == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Running;
}

TaskStatus Repeater::OnUpdate()
{
	// Checked before the child is run, so a count of 0 never starts it.
	if (!repeatForever && count <= 0)
	{
		return TaskStatus::Success;
	}
	return Decorator::OnUpdate();
}

TaskStatus Repeater::Decorate(TaskStatus childStatus)
{
	if (childStatus == TaskStatus::Failure && endOnFailure)
	{
		return TaskStatus::Failure;
	}
	// With count 3, the first two finished runs give Running and the third gives Success.
	++done;
	return !repeatForever && done >= count ? TaskStatus::Success : TaskStatus::Running;
}

} // namespace platform::bt
