/*
 * Runs the children of branching nodes across ticks and goes back to an earlier branch when a
 * condition's result changes. OnStart sets the position; OnUpdate then checks for aborts, except
 * in the first tick, and hands over to Step. CheckAborts may move current back, and the Step of
 * Sequence and Selector continues from there, while Parallel keeps one result per child instead.
 * reached outlasts the run, so that a parent can re-check this node's conditions later.
 */
#include "platform/bt/Composites.h"

#include <algorithm>

namespace platform::bt
{

std::optional<std::size_t> Composite::ChangedConditional()
{
	// With reached at 2 of 5 children, indexes 0 to 2 are looked at; the minimum also covers a
	// composite without children.
	const std::size_t last = std::min(reached + 1, ChildCount());
	for (std::size_t index = 0; index < last; ++index)
	{
		Task& child = Child(index);
		if (!child.IsConditional())
		{
			continue;
		}
		// Read before RunChild, which may overwrite the stored status.
		const TaskStatus before = child.Status();
		if (RunChild(child) != before)
		{
			return index;
		}
	}
	return std::nullopt;
}

void Composite::OnStart()
{
	current = entry.value_or(0);
	reached = current;
	// An entry index serves one start; the next one begins at 0 again unless EnterAt is called
	// anew.
	entry.reset();
	resumed = false;
}

TaskStatus Composite::OnUpdate()
{
	if (resumed)
	{
		CheckAborts();
	}
	resumed = true;
	return Step();
}

void Composite::SetCurrent(std::size_t index)
{
	current = index;
	reached = std::max(reached, index);
}

bool Composite::AbortsSelf() const
{
	return abortType == AbortType::Self || abortType == AbortType::Both;
}

bool Composite::AbortsLowerPriority() const
{
	return abortType == AbortType::LowerPriority || abortType == AbortType::Both;
}

void Composite::CheckAborts()
{
	// Higher priority (lower index) first: the first change found wins.
	for (std::size_t index = 0; index < current && index < ChildCount(); ++index)
	{
		Task& child = Child(index);
		std::optional<std::size_t> reentry;
		if (AbortsSelf() && child.IsConditional())
		{
			const TaskStatus before = child.Status();
			if (RunChild(child) != before)
			{
				reentry = index;
			}
		}
		else if (auto* earlier = dynamic_cast<Composite*>(&child);
		         earlier != nullptr && earlier->AbortsLowerPriority() &&
		         (earlier->Status() == TaskStatus::Success || earlier->Status() == TaskStatus::Failure))
		{
			if (std::optional<std::size_t> changed = earlier->ChangedConditional())
			{
				// The changed condition has already run this tick, so when the composite restarts
				// there, RunChild returns its new status without a second run.
				earlier->EnterAt(*changed);
				reentry = index;
			}
		}
		if (reentry)
		{
			// Must come before current is overwritten, as current still names the branch to end.
			AbortChild(Child(current));
			current = *reentry;
			return;
		}
	}
}

TaskStatus Sequence::Step()
{
	// If child 0 succeeds and child 1 is running, current stays 1 and the next tick resumes there.
	// Without children the result is success.
	for (std::size_t index = CurrentChild(); index < ChildCount(); ++index)
	{
		SetCurrent(index);
		const TaskStatus result = RunChild(Child(index));
		if (result != TaskStatus::Success)
		{
			return result;
		}
	}
	return TaskStatus::Success;
}

TaskStatus Selector::Step()
{
	// Resumes at the running child as Sequence does, but without children the result is failure.
	for (std::size_t index = CurrentChild(); index < ChildCount(); ++index)
	{
		SetCurrent(index);
		const TaskStatus result = RunChild(Child(index));
		if (result != TaskStatus::Failure)
		{
			return result;
		}
	}
	return TaskStatus::Failure;
}

void Parallel::OnStart()
{
	Composite::OnStart();
	results.assign(ChildCount(), TaskStatus::Inactive);
}

TaskStatus Parallel::Step()
{
	bool running = false;
	for (std::size_t index = 0; index < ChildCount(); ++index)
	{
		// A child that succeeded in an earlier tick must not start again while its siblings still
		// run.
		if (results[index] == TaskStatus::Success)
		{
			continue;
		}
		results[index] = RunChild(Child(index));
		if (results[index] == TaskStatus::Failure)
		{
			for (std::size_t other = 0; other < ChildCount(); ++other)
			{
				AbortChild(Child(other));
			}
			return TaskStatus::Failure;
		}
		running = running || results[index] == TaskStatus::Running;
	}
	return running ? TaskStatus::Running : TaskStatus::Success;
}

} // namespace platform::bt
