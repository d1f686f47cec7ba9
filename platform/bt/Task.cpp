/*
 * Links tasks into a tree and forwards running and aborting of children to the owning
 * BehaviorTree, which keeps the per-tick bookkeeping.
 */
#include "platform/bt/Task.h"

#include "platform/bt/BehaviorTree.h"
#include "platform/core/Assert.h"

namespace platform::bt
{

void Task::AddChild(std::unique_ptr<Task> child)
{
	core::Assert(child != nullptr, "Task::AddChild: null child");
	core::Assert(children.size() < MaxChildren(), "Task::AddChild: the node takes no more children");
	// The child may bring a whole subtree, so SetOwner passes the owner down to every descendant.
	child->SetOwner(owner);
	children.push_back(std::move(child));
}

TaskStatus Task::RunChild(Task& child)
{
	core::Assert(owner != nullptr, "Task::RunChild: the task belongs to no tree");
	return owner->Run(child);
}

void Task::AbortChild(Task& child)
{
	if (owner != nullptr)
	{
		owner->Abort(child);
	}
}

void Task::SetOwner(BehaviorTree* tree)
{
	owner = tree;
	for (const std::unique_ptr<Task>& child : children)
	{
		child->SetOwner(tree);
	}
}

} // namespace platform::bt
