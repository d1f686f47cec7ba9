#pragma once

#include "platform/bt/Task.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::bt
{

class TreeTemplate;

/// Who ticks a tree: the manager once per frame (after the update phase), or the game through
/// BehaviorManager::Tick.
enum class UpdateMode : std::uint8_t
{
	Automatic,
	Manual,
};

/// Component that owns one tree of tasks, built in code or instantiated from a tree template. A tick evaluates
/// from the root, or resumes the running branch (after its conditional aborts); every task runs at most once per
/// tick. When the root finishes, the next tick starts it again. Disabling or destroying the component ends the
/// running tasks (their end steps run). Main thread only.
class BehaviorTree : public core::Component
{
public:
	~BehaviorTree() override;

	/// Replaces the tree (the running tasks of the old one end first). nullptr leaves no tree. Refused (logged
	/// error) from inside the tree's own tick.
	void SetRoot(std::unique_ptr<Task> root);
	/// SetRoot with a fresh instance of tree.
	void SetTemplate(const TreeTemplate& tree);
	/// Loads the template at resourcePath (under data/, e.g. "BehaviorTrees/Patrol") and instantiates it. False
	/// (logged error, the old tree kept) when it is missing or invalid.
	bool LoadTemplate(std::string_view resourcePath);
	Task* Root() const { return root.get(); }

	/// One tick with the tree clock advanced by deltaSeconds (negative counts as 0). A disabled component or an
	/// empty tree does nothing and returns Inactive. A task that throws is logged, the running tasks end and the
	/// tick returns Failure.
	TaskStatus Tick(float deltaSeconds);
	/// The root's result of the last tick (Inactive before the first).
	TaskStatus ExecutionStatus() const { return executionStatus; }
	/// Ticks so far; task LastTick values count in it.
	std::uint64_t TickCount() const { return tickCount; }
	/// Seconds passed to Tick so far (the clock Wait reads).
	double Clock() const { return clock; }
	/// Ends every running task (end steps run, deepest first); the next tick starts from the root.
	void AbortAll();

	UpdateMode Mode() const { return mode; }
	/// Automatic trees on an enabled component are ticked every frame with the scaled delta.
	void SetMode(UpdateMode value);

protected:
	void OnEnable() override;
	void OnDisable() override;
	void OnDestroy() override;

private:
	friend class BehaviorManager;
	friend class Task;

	TaskStatus Run(Task& task);
	void Abort(Task& task);
	void UpdateRegistration();

	std::unique_ptr<Task> root;
	std::uint64_t tickCount = 0;
	double clock = 0.0;
	TaskStatus executionStatus = TaskStatus::Inactive;
	UpdateMode mode = UpdateMode::Automatic;
	bool registered = false;
	bool ticking = false;
};

/// Ticks trees: automatic ones every frame, manual ones when asked.
class BehaviorManager
{
public:
	/// One tick of tree with this frame's scaled delta. Returns its result (Inactive when disabled or empty).
	/// A tree already inside its tick is refused (logged error, Inactive).
	static TaskStatus Tick(BehaviorTree& tree);
};

} // namespace platform::bt
