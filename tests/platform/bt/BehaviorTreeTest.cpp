/*
 * Runs small behaviour trees tick by tick and compares both the returned status and the exact
 * order of task steps. Leaves follow a script of statuses and write their steps to one shared log,
 * which a test empties between ticks to see what each tick did. The tests cover composites and
 * decorators, resuming, aborts, waiting, and what happens when a tree is disabled, destroyed,
 * replaced or hit by an exception. The fixture ticks its tree by hand; the last test covers
 * ticking by the app's frames.
 */
#include "platform/bt/BehaviorTree.h"

#include "platform/bt/Composites.h"
#include "platform/bt/Decorators.h"
#include "platform/bt/Wait.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "tests/platform/bt/ScriptedTasks.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::bt
{
namespace
{

using testing::FlagCondition;
using testing::Node;
using testing::Scripted;
using testing::StepLog;
using Log = std::vector<std::string>;

constexpr TaskStatus F = TaskStatus::Failure;
constexpr TaskStatus S = TaskStatus::Success;
constexpr TaskStatus R = TaskStatus::Running;

class BehaviorTreeTest : public ::testing::Test
{
public:
	BehaviorTreeTest() : tree(core::SceneObject::Create("Unit").AddComponent<BehaviorTree>())
	{
		// Manual mode leaves each tick to the test, so the log holds the steps of known ticks.
		tree.SetMode(UpdateMode::Manual);
	}

	// Public because the lambdas in the case table call it through a BehaviorTreeTest reference,
	// which protected access would not allow from a derived test class. The task keeps a reference
	// to the fixture's log.
	std::unique_ptr<Scripted<Action>> Act(const std::string& name, std::vector<TaskStatus> script)
	{
		return std::make_unique<Scripted<Action>>(name, std::move(script), log);
	}

protected:
	/// The steps recorded since the last call.
	Log Take() { return std::exchange(log, {}); }

	// Before the app: destroying the app's objects aborts running tasks, which write into it.
	StepLog log;
	core::HeadlessApp app;
	// Refers to a component of an object in the app's scene, so it must be declared after the app
	// and is dangling once that object is destroyed.
	BehaviorTree& tree;
};

TEST_F(BehaviorTreeTest, CompositesCombineChildResults)
{
	struct Case
	{
		const char* name;
		// A factory rather than a finished task, because the leaves need the log of the running
		// fixture. A plain function pointer is enough since the lambdas capture nothing.
		std::unique_ptr<Task> (*make)(BehaviorTreeTest&);
		TaskStatus expected;
		Log steps;
	};
	// Expands names into the steps of leaves that finish in one tick: {"A", "B"} becomes six
	// entries, start, update and end of A and then of B.
	const auto steps = [](std::initializer_list<const char*> names)
	{
		Log result;
		for (const char* name : names)
		{
			result.push_back(std::string(name) + ":start");
			result.push_back(std::string(name) + ":update");
			result.push_back(std::string(name) + ":end");
		}
		return result;
	};
	// The expected steps show what did not run as well. In "selector stops at success" A fails, B
	// succeeds and C leaves no trace. The childless cases fix the defaults: an empty sequence
	// succeeds, while an empty selector and an inverter without a child fail.
	Case cases[] = {
		{"sequence all succeed",
	     [](BehaviorTreeTest& t) -> std::unique_ptr<Task> { return Node<Sequence>(t.Act("A", {S}), t.Act("B", {S})); },
	     S, steps({"A", "B"})},
		{"sequence stops at failure",
	     [](BehaviorTreeTest& t) -> std::unique_ptr<Task> { return Node<Sequence>(t.Act("A", {F}), t.Act("B", {S})); },
	     F, steps({"A"})},
		{"selector stops at success",
	     [](BehaviorTreeTest& t) -> std::unique_ptr<Task>
	     { return Node<Selector>(t.Act("A", {F}), t.Act("B", {S}), t.Act("C", {S})); },
	     S, steps({"A", "B"})},
		{"selector all fail",
	     [](BehaviorTreeTest& t) -> std::unique_ptr<Task> { return Node<Selector>(t.Act("A", {F}), t.Act("B", {F})); },
	     F, steps({"A", "B"})},
		{"parallel all succeed",
	     [](BehaviorTreeTest& t) -> std::unique_ptr<Task> { return Node<Parallel>(t.Act("A", {S}), t.Act("B", {S})); },
	     S, steps({"A", "B"})},
		{"empty sequence", [](BehaviorTreeTest&) -> std::unique_ptr<Task> { return Node<Sequence>(); }, S, {}},
		{"empty selector", [](BehaviorTreeTest&) -> std::unique_ptr<Task> { return Node<Selector>(); }, F, {}},
		{"inverter of success",
	     [](BehaviorTreeTest& t) -> std::unique_ptr<Task> { return Node<Inverter>(t.Act("A", {S})); }, F, steps({"A"})},
		{"inverter of failure",
	     [](BehaviorTreeTest& t) -> std::unique_ptr<Task> { return Node<Inverter>(t.Act("A", {F})); }, S, steps({"A"})},
		{"return success of failure",
	     [](BehaviorTreeTest& t) -> std::unique_ptr<Task> { return Node<ReturnSuccess>(t.Act("A", {F})); }, S,
	     steps({"A"})},
		{"return failure of success",
	     [](BehaviorTreeTest& t) -> std::unique_ptr<Task> { return Node<ReturnFailure>(t.Act("A", {S})); }, F,
	     steps({"A"})},
		{"decorator without child", [](BehaviorTreeTest&) -> std::unique_ptr<Task> { return Node<Inverter>(); }, F, {}},
	};
	for (Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		tree.SetRoot(c.make(*this));
		EXPECT_EQ(tree.Tick(0.0f), c.expected);
		// Reading the log also empties it, so the next case starts with none of these steps.
		EXPECT_EQ(Take(), c.steps);
	}
}

TEST_F(BehaviorTreeTest, RunningTaskResumesWithoutRestartingEarlierChildren)
{
	// B needs three updates. Tick 1 finishes A and leaves B running, tick 2 updates B alone, and
	// tick 3 finishes B and goes on to C within the same tick.
	tree.SetRoot(Node<Sequence>(Act("A", {S}), Act("B", {R, R, S}), Act("C", {S})));
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(Take(), (Log{"A:start", "A:update", "A:end", "B:start", "B:update"}));
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(Take(), (Log{"B:update"}));
	EXPECT_EQ(tree.Tick(0.0f), S);
	EXPECT_EQ(Take(), (Log{"B:update", "B:end", "C:start", "C:update", "C:end"}));
	// A finished root starts again from its first child.
	EXPECT_EQ(tree.Tick(0.0f), S);
	EXPECT_EQ(Take().front(), "A:start");
}

TEST_F(BehaviorTreeTest, LoopingDecoratorsRunTheirChildOncePerTick)
{
	auto repeater = Node<Repeater>(Act("A", {S}));
	repeater->repeatForever = true;
	// Taken before the repeater is moved into the tree. Moving a unique_ptr leaves the task where
	// it is, so the pointer stays valid. The cast is correct because Act makes exactly this type.
	auto* child = static_cast<Scripted<Action>*>(repeater->Children()[0].get());
	tree.SetRoot(Node<Parallel>(std::move(repeater), Node<UntilFailure>(Act("B", {S, S, F}))));
	for (int tick = 1; tick <= 3; ++tick)
	{
		EXPECT_EQ(tree.Tick(0.0f), R);
		// One update per tick shows that a repeater waits for the next tick instead of looping
		// inside the current one, where repeating forever would hang.
		EXPECT_EQ(child->Updates(), tick);
		EXPECT_EQ(child->LastTick(), tree.TickCount());
	}
	// The until-failure branch saw its failure in the third tick, so only the repeater keeps the parallel running.
	EXPECT_EQ(Take().back(), "B:end");
}

TEST_F(BehaviorTreeTest, RepeaterCountsRunsAndCanEndOnFailure)
{
	auto counted = Node<Repeater>(Act("A", {S}));
	// Three runs take three ticks: Running, Running, then Success with the last run.
	counted->count = 3;
	tree.SetRoot(std::move(counted));
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(tree.Tick(0.0f), S);

	auto failing = Node<Repeater>(Act("B", {S, F}));
	failing->count = 5;
	// B succeeds and then fails, so the repeater ends with Failure on its second run although five
	// were allowed.
	failing->endOnFailure = true;
	tree.SetRoot(std::move(failing));
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(tree.Tick(0.0f), F);

	auto none = Node<Repeater>(Act("C", {S}));
	none->count = 0;
	tree.SetRoot(std::move(none));
	// Drops the steps of the two earlier repeaters, so the empty log below proves that a count of
	// zero succeeds without starting C.
	Take();
	EXPECT_EQ(tree.Tick(0.0f), S);
	EXPECT_TRUE(Take().empty());
}

TEST_F(BehaviorTreeTest, SelfAbortEndsTheRunningTaskAndReentersAtTheCondition)
{
	bool flag = true;
	auto sequence = Node<Sequence>(std::make_unique<FlagCondition>("Cond", flag, log), Act("Move", {R}));
	sequence->SetAbort(AbortType::Self);
	tree.SetRoot(std::move(sequence));
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(Take(), (Log{"Cond:update", "Move:start", "Move:update"}));
	EXPECT_EQ(tree.Tick(0.0f), R); // condition unchanged: re-checked once, the action resumes
	EXPECT_EQ(Take(), (Log{"Cond:update", "Move:update"}));
	// The condition holds a reference to this variable, so the next tick sees the change without
	// touching the tree.
	flag = false;
	EXPECT_EQ(tree.Tick(0.0f), F);
	// The condition ran once in this tick; the action got no update, only its end step as an abort.
	EXPECT_EQ(Take(), (Log{"Cond:update", "Move:abort"}));
	// An aborted task goes back to Inactive instead of keeping Running or taking on a result.
	EXPECT_EQ(tree.Root()->Children()[1]->Status(), TaskStatus::Inactive);
}

TEST_F(BehaviorTreeTest, LowerPriorityAbortInterruptsALaterBranch)
{
	bool enemySeen = false;
	// While the flag is false this branch fails and the selector falls through to Patrol. Its
	// condition is still checked again in each later tick. Once it succeeds, Patrol is aborted
	// before Attack starts, so the two do not run together.
	auto attack = Node<Sequence>(std::make_unique<FlagCondition>("Seen", enemySeen, log), Act("Attack", {R}));
	attack->SetAbort(AbortType::LowerPriority);
	tree.SetRoot(Node<Selector>(std::move(attack), Act("Patrol", {R})));
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(Take(), (Log{"Seen:update", "Patrol:start", "Patrol:update"}));
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(Take(), (Log{"Seen:update", "Patrol:update"}));
	enemySeen = true;
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(Take(), (Log{"Seen:update", "Patrol:abort", "Attack:start", "Attack:update"}));
	// A composite without the abort type is not re-checked.
	auto plain = Node<Sequence>(std::make_unique<FlagCondition>("Seen", enemySeen, log));
	enemySeen = false;
	tree.SetRoot(Node<Selector>(std::move(plain), Act("Patrol", {R})));
	// Discards whatever swapping out the running tree wrote to the log.
	Take();
	tree.Tick(0.0f);
	enemySeen = true;
	tree.Tick(0.0f);
	EXPECT_EQ(Take(), (Log{"Seen:update", "Patrol:start", "Patrol:update", "Patrol:update"}));
}

TEST_F(BehaviorTreeTest, ParallelFailureAbortsRunningSiblings)
{
	// Both children run in the second tick because A is updated before B fails. The failure then
	// ends A, which logs an abort after B's normal end.
	tree.SetRoot(Node<Parallel>(Act("A", {R}), Act("B", {R, F})));
	EXPECT_EQ(tree.Tick(0.0f), R);
	Take();
	EXPECT_EQ(tree.Tick(0.0f), F);
	EXPECT_EQ(Take(), (Log{"A:update", "B:update", "B:end", "A:abort"}));
}

TEST_F(BehaviorTreeTest, WaitCountsTheTreeClock)
{
	auto wait = std::make_unique<Wait>();
	wait->seconds = 1.0f;
	tree.SetRoot(Node<Sequence>(std::move(wait), Act("After", {S})));
	EXPECT_EQ(tree.Tick(0.4f), R);
	EXPECT_EQ(tree.Tick(0.4f), R);
	EXPECT_TRUE(log.empty());
	// The clock reaches 0.4, 0.8 and then 1.4 s. The wait is over in the third tick, and the next
	// task runs in that same tick.
	EXPECT_EQ(tree.Tick(0.6f), S);
	EXPECT_EQ(Take(), (Log{"After:start", "After:update", "After:end"}));
}

TEST_F(BehaviorTreeTest, DisablingEndsRunningTasksAndStopsTicking)
{
	tree.SetRoot(Node<Sequence>(Act("A", {R})));
	tree.Tick(0.0f);
	Take();
	tree.SetEnabled(false);
	EXPECT_EQ(Take(), (Log{"A:abort"}));
	EXPECT_EQ(tree.Tick(0.0f), TaskStatus::Inactive);
	EXPECT_TRUE(Take().empty());
	tree.SetEnabled(true);
	// Enabling does not resume the old run: A was aborted, so it starts again from its first step.
	EXPECT_EQ(tree.Tick(0.0f), R);
	EXPECT_EQ(Take(), (Log{"A:start", "A:update"}));
	// The tree reference is invalid after this call. The log belongs to the fixture and can still
	// be read.
	core::SceneObject::DestroyNow(tree.Object());
	EXPECT_EQ(Take(), (Log{"A:abort"}));
}

class ThrowingAction : public Action
{
protected:
	TaskStatus OnUpdate() override { throw std::runtime_error("broken task"); }
};

TEST_F(BehaviorTreeTest, ThrowingTaskFailsTheTickAndEndsRunningTasks)
{
	// A comes first so that it is already running when its sibling throws. The exception must not
	// leave Tick: it is logged, the tick returns Failure and A gets its abort step.
	tree.SetRoot(Node<Parallel>(Act("A", {R}), std::make_unique<ThrowingAction>()));
	core::LogCapture capture;
	EXPECT_EQ(tree.Tick(0.0f), F);
	EXPECT_TRUE(capture.Contains(core::LogLevel::Exception, "broken task"));
	EXPECT_EQ(Take(), (Log{"A:start", "A:update", "A:abort"}));
}

/// Replaces its own tree from inside the tick.
class ReplacingAction : public Action
{
protected:
	TaskStatus OnUpdate() override
	{
		// Accepting this would destroy the task whose OnUpdate is still on the call stack. The
		// tree has to refuse, keep its root and let the tick finish with Success.
		Owner()->SetRoot(nullptr);
		return TaskStatus::Success;
	}
};

TEST_F(BehaviorTreeTest, ReplacingTheTreeFromItsOwnTickIsRefused)
{
	tree.SetRoot(std::make_unique<ReplacingAction>());
	core::LogCapture capture;
	EXPECT_EQ(tree.Tick(0.0f), S);
	EXPECT_NE(tree.Root(), nullptr);
	EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "refused while"));
}

TEST(BehaviorManager, AutomaticTreesTickOncePerFrame)
{
	StepLog log; // outlives the app, whose objects write into it when destroyed
	core::HeadlessApp app;
	BehaviorTree& automatic = core::SceneObject::Create("A").AddComponent<BehaviorTree>();
	automatic.SetRoot(std::make_unique<Scripted<Action>>("Auto", std::vector<TaskStatus>{R}, log));
	BehaviorTree& manual = core::SceneObject::Create("M").AddComponent<BehaviorTree>();
	manual.SetMode(UpdateMode::Manual);
	manual.SetRoot(std::make_unique<Scripted<Action>>("Manual", std::vector<TaskStatus>{R}, log));
	// Two frames tick the automatic tree twice and the manual one not at all, until the explicit
	// BehaviorManager::Tick. Both scripts stay Running, so the log shows one start for each tree
	// and no end.
	app.Step();
	app.Step();
	EXPECT_EQ(automatic.TickCount(), 2u);
	EXPECT_EQ(manual.TickCount(), 0u);
	EXPECT_EQ(BehaviorManager::Tick(manual), R);
	EXPECT_EQ(log, (Log{"Auto:start", "Auto:update", "Auto:update", "Manual:start", "Manual:update"}));
	automatic.SetMode(UpdateMode::Manual);
	// A third frame after the switch to manual leaves the count at 2, so a change of mode takes
	// effect on a tree already in use.
	app.Step();
	EXPECT_EQ(automatic.TickCount(), 2u);
}

} // namespace
} // namespace platform::bt
