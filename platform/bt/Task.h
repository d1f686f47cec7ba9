#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::bt
{

class BehaviorTree;

/// Result of a task's update. The numbers are the ones the game's tasks return.
enum class TaskStatus : std::uint8_t
{
	Inactive = 0,
	Failure = 1,
	Success = 2,
	Running = 3,
};

/// What a composite re-checks while a branch runs: its own earlier conditional children (Self), its conditional
/// children once it has finished, while a later sibling branch runs (LowerPriority), or both.
enum class AbortType : std::uint8_t
{
	None,
	Self,
	LowerPriority,
	Both,
};

/// One node of a tree. Leaves derive from Action or Conditional and override the steps they need; the runtime
/// calls OnStart each time the task begins, OnUpdate once per tick while it runs, and OnEnd when it finishes or is
/// aborted. Parameter fields are plain members registered with TaskTypes. Main thread only.
class Task
{
public:
	virtual ~Task() = default;
	Task(const Task&) = delete;
	Task& operator=(const Task&) = delete;

	/// The tree that owns this task; nullptr until the tree takes it.
	BehaviorTree* Owner() const { return owner; }
	/// Running while it runs, else the result of its last finished run (Inactive before the first, or after an
	/// abort).
	TaskStatus Status() const { return status; }
	/// The tick counter of the last tick in which the task ran a step; 0 before its first.
	std::uint64_t LastTick() const { return lastTick; }
	/// True while the runtime ends the task because of an abort (inside OnEnd).
	bool IsAborting() const { return aborting; }
	/// The children in order (empty for leaves).
	std::span<const std::unique_ptr<Task>> Children() const { return children; }
	/// True for conditional tasks (re-checked by conditional aborts).
	virtual bool IsConditional() const { return false; }
	/// Most children the node takes: 0 for leaves, 1 for decorators.
	virtual std::size_t MaxChildren() const { return 0; }
	/// Appends child. Asserts on null or when the node takes no more children.
	void AddChild(std::unique_ptr<Task> child);

protected:
	Task() = default;

	virtual void OnStart() {}
	/// One step. A task without one ends with success.
	virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
	virtual void OnEnd() {}

	/// Runs child for this tick through the owning tree (at most once per tick; a second call in the same tick
	/// returns its last status without running it). For composites and decorators.
	TaskStatus RunChild(Task& child);
	/// Ends child if it runs (its running descendants first, end steps on the way) and marks it inactive.
	void AbortChild(Task& child);
	Task& Child(std::size_t index) const { return *children[index]; }
	std::size_t ChildCount() const { return children.size(); }

private:
	friend class BehaviorTree;

	void SetOwner(BehaviorTree* tree);

	BehaviorTree* owner = nullptr;
	std::vector<std::unique_ptr<Task>> children;
	std::uint64_t lastTick = 0;
	TaskStatus status = TaskStatus::Inactive;
	bool aborting = false;
};

/// Base of tasks that act (move, attack, wait).
class Action : public Task
{
};

/// Base of tasks that test a condition; conditional aborts re-run them to see whether their result changed.
class Conditional : public Task
{
public:
	bool IsConditional() const override { return true; }
};

} // namespace platform::bt
