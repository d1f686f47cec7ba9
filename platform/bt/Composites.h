#pragma once

#include "platform/bt/Task.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace platform::bt
{

/// A node with ordered children and a conditional abort type. Subclasses decide how child results combine.
class Composite : public Task
{
public:
	std::size_t MaxChildren() const override { return SIZE_MAX; }
	AbortType Abort() const { return abortType; }
	void SetAbort(AbortType value) { abortType = value; }
	/// Index of the child the composite runs or ran last.
	std::size_t CurrentChild() const { return current; }

	/// LowerPriority check of a finished composite: re-runs the conditional children it reached; returns the index
	/// of the first whose result changed. Called by the parent composite while a later branch runs.
	std::optional<std::size_t> ChangedConditional();
	/// Makes the next start begin at child index instead of the first (re-entry after an abort).
	void EnterAt(std::size_t index) { entry = index; }

protected:
	void OnStart() override;
	TaskStatus OnUpdate() final;
	/// Combines the children from the current index onwards; called once per tick after abort checks.
	virtual TaskStatus Step() = 0;
	/// Moves to child index and remembers the highest index reached since the start.
	void SetCurrent(std::size_t index);
	bool AbortsSelf() const;
	bool AbortsLowerPriority() const;

private:
	void CheckAborts();

	AbortType abortType = AbortType::None;
	std::size_t current = 0;
	std::size_t reached = 0; // highest child index run since the last start
	std::optional<std::size_t> entry;
	bool resumed = false;
};

/// Runs children in order until one fails (failure) or all succeed (success).
class Sequence : public Composite
{
protected:
	TaskStatus Step() override;
};

/// Runs children in order until one succeeds (success) or all fail (failure).
class Selector : public Composite
{
protected:
	TaskStatus Step() override;
};

/// Runs every child in the same tick: fails as soon as one fails (aborting the others), succeeds when all have
/// succeeded, else runs.
class Parallel : public Composite
{
protected:
	void OnStart() override;
	TaskStatus Step() override;

private:
	std::vector<TaskStatus> results;
};

} // namespace platform::bt
