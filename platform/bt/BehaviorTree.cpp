/*
 * Runs a tree of tasks in numbered ticks: Tick advances the clock and the count, then passes the
 * root to Run, which starts, updates and ends a task. Run stamps each task with the tick number to
 * tell whether it has already run in this tick. Abort ends running tasks early, on errors,
 * replacement, disabling or destruction. Registration with the tree system follows the mode and
 * the enabled state.
 */
#include "platform/bt/BehaviorTree.h"

#include "platform/bt/TreeTemplate.h"
#include "platform/bt/internal/TreeSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <exception>
#include <string>

namespace platform::bt
{

BehaviorTree::~BehaviorTree()
{
	if (registered)
	{
		if (internal::TreeSystem* system = internal::TreeSystem::Find())
		{
			system->Remove(*this);
		}
	}
}

void BehaviorTree::SetRoot(std::unique_ptr<Task> newRoot)
{
	// Replacing the root now would destroy tasks whose methods are still on the call stack.
	if (ticking)
	{
		core::Log::Error("BehaviorTree::SetRoot: refused while the tree on " + Object().FullPath() + " is ticking");
		return;
	}
	// The old tasks must end while they still exist.
	AbortAll();
	root = std::move(newRoot);
	if (root != nullptr)
	{
		root->SetOwner(this);
	}
	executionStatus = TaskStatus::Inactive;
}

void BehaviorTree::SetTemplate(const TreeTemplate& tree)
{
	SetRoot(tree.Instantiate());
}

bool BehaviorTree::LoadTemplate(std::string_view resourcePath)
{
	std::optional<TreeTemplate> tree = TreeTemplate::Load(resourcePath);
	if (!tree)
	{
		return false;
	}
	SetTemplate(*tree);
	return true;
}

TaskStatus BehaviorTree::Tick(float deltaSeconds)
{
	if (root == nullptr || !IsActiveAndEnabled() || ticking)
	{
		return TaskStatus::Inactive;
	}
	ticking = true;
	// Must come before Run: the new number makes the stamps of the last tick stale, so finished
	// tasks can run again.
	++tickCount;
	clock += std::max(0.0, static_cast<double>(deltaSeconds));
	try
	{
		executionStatus = Run(*root);
	}
	catch (const std::exception& exception)
	{
		core::Log::Exception(exception, "BehaviorTree on " + Object().FullPath());
		// A task that threw in OnStart or OnUpdate is still marked Running, so it gets its OnEnd
		// here too. The ticking flag is still set, so an end step cannot replace the root.
		AbortAll();
		executionStatus = TaskStatus::Failure;
	}
	ticking = false;
	return executionStatus;
}

void BehaviorTree::AbortAll()
{
	if (root != nullptr)
	{
		Abort(*root);
	}
}

void BehaviorTree::SetMode(UpdateMode value)
{
	mode = value;
	UpdateRegistration();
}

void BehaviorTree::OnEnable()
{
	UpdateRegistration();
}

void BehaviorTree::OnDisable()
{
	AbortAll();
	UpdateRegistration();
}

void BehaviorTree::OnDestroy()
{
	AbortAll();
}

TaskStatus BehaviorTree::Run(Task& task)
{
	if (task.status != TaskStatus::Running)
	{
		if (task.lastTick == tickCount)
		{
			return task.status; // finished earlier in this tick: at most one run per tick
		}
		// Marked before OnStart, so an abort or exception during the start still leads to OnEnd.
		task.status = TaskStatus::Running;
		task.lastTick = tickCount;
		task.OnStart();
	}
	else if (task.lastTick == tickCount)
	{
		// Already updated in this tick and still running, so it is not updated twice.
		return TaskStatus::Running;
	}
	task.lastTick = tickCount;
	TaskStatus result = task.OnUpdate();
	// Inactive is no valid outcome of an update and counts as failure.
	if (result == TaskStatus::Inactive)
	{
		result = TaskStatus::Failure;
	}
	// The status is read again because OnUpdate may have caused this task to be aborted, and then
	// OnEnd has already run.
	if (result != TaskStatus::Running && task.status == TaskStatus::Running)
	{
		task.status = result;
		task.OnEnd();
	}
	return result;
}

void BehaviorTree::Abort(Task& task)
{
	if (task.status != TaskStatus::Running)
	{
		return;
	}
	// Children end before their parent. A task that is not running returns above, and its subtree
	// is not visited.
	for (const std::unique_ptr<Task>& child : task.children)
	{
		Abort(*child);
	}
	// Set before OnEnd so that a nested abort finds nothing left to end. The aborting flag is set
	// only during this call, which marks the end as an abort.
	task.status = TaskStatus::Inactive;
	task.aborting = true;
	task.OnEnd();
	task.aborting = false;
}

void BehaviorTree::UpdateRegistration()
{
	const bool wanted = mode == UpdateMode::Automatic && IsActiveAndEnabled();
	// Acting only on a change keeps a tree from being added or removed twice.
	if (wanted == registered)
	{
		return;
	}
	if (wanted)
	{
		internal::TreeSystem::Acquire().Add(*this);
	}
	else if (internal::TreeSystem* system = internal::TreeSystem::Find())
	{
		system->Remove(*this);
	}
	registered = wanted;
}

TaskStatus BehaviorManager::Tick(BehaviorTree& tree)
{
	// BehaviorTree::Tick refuses a nested call silently; testing here first gets it logged.
	if (tree.ticking)
	{
		core::Log::Error("BehaviorManager::Tick: the tree on " + tree.Object().FullPath() + " is already ticking");
		return TaskStatus::Inactive;
	}
	return tree.Tick(core::Time::DeltaTime());
}

} // namespace platform::bt
