/*
 * Drives the engine frame by frame and compares the exact order of component callbacks with an
 * expected list. Recorder components append "name.Callback" lines to the shared log, and Take
 * returns the lines gathered so far and empties it, so each expectation covers only what happened
 * since the previous Take. Adding, enabling or destroying at once logs inside the call, while
 * Start, the updates and deferred destruction need app.Step. Engine messages go to the separate
 * capture named logs.
 */
#include "CoreTestSupport.h"
#include "platform/core/DelayedCall.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Handle.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/internal/ObjectWorld.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace platform::core::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class Lifecycle : public CoreTest
{
};

// Overrides no callback, so it can own a routine without adding lines of its own to the log.
class Host : public Component
{
};

TEST_F(Lifecycle, RunsEveryCallbackInOrderFromCreationToDestruction)
{
	SceneObject& parent = SceneObject::Create("Parent");
	SceneObject& child = SceneObject::Create("Child", &parent);
	parent.AddComponent<FixedRecorder>(log, "p");
	EXPECT_THAT(log.Take(), ElementsAre("p.Awake", "p.OnEnable")) << "wake and enable run inside AddComponent";
	child.AddComponent<FixedRecorder>(log, "c");
	EXPECT_THAT(log.Take(), ElementsAre("c.Awake", "c.OnEnable"));

	app.Step(0.05); // one whole fixed step of 1/30 s
	EXPECT_THAT(log.Take(), ElementsAre("p.Start", "c.Start", "p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update",
	                                    "p.LateUpdate", "c.LateUpdate"));

	// Handles are taken before the destruction because they turn null when their object goes,
	// which a plain reference cannot show.
	const Handle<SceneObject> parentHandle = parent;
	const Handle<Recorder> childRecorder = child.GetComponent<Recorder>();
	EngineObject::Destroy(parent);
	EXPECT_TRUE(parent.IsDestroyRequested());
	EXPECT_TRUE(parentHandle.IsAlive()) << "destruction waits for the end of the frame";

	app.Step(0.01); // 16.7 ms left over + 10 ms: no fixed step
	// The doomed objects still get the whole frame. Then OnDisable runs from parent to child, and
	// OnDestroy from child to parent, so a parent outlives its children's last callback.
	EXPECT_THAT(log.Take(), ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
	                                    "c.OnDisable", "c.OnDestroy", "p.OnDestroy"));
	EXPECT_EQ(parentHandle, nullptr);
	EXPECT_EQ(childRecorder, nullptr);

	// One more frame shows that no callback list still holds the destroyed components.
	app.Step();
	EXPECT_THAT(log.Take(), IsEmpty());
}

// The coroutine keeps the log as a reference across its waits, so the log has to outlive the
// routine. Each line is written just after a wait ends and thereby marks the phase that resumed
// it.
Routine FrameThenEndOfFrame(CallLog& log)
{
	co_await WaitFrame{};
	log.Add("routine.frame");
	co_await WaitEndOfFrame{};
	log.Add("routine.endOfFrame");
}

TEST_F(Lifecycle, PhasesOfOneFrameRunInOrder)
{
	SceneObject& object = SceneObject::Create("Object");
	Host& host = object.AddComponent<Host>();
	Recorder& doomed = object.AddComponent<FixedRecorder>(log, "d");
	// Lets "d" start ahead of the measured frame, so that only "c" has a Start there. A step of
	// zero seconds leaves no time over, so the later 0.04 s holds exactly one fixed step of 1/30
	// s.
	app.Step(0.0);
	log.Take();

	host.StartRoutine(FrameThenEndOfFrame(log));

	// Added after the warm-up frame, so its Start is still due. "d" is marked for destruction
	// next, yet keeps its updates until the Destruction phase.
	object.AddComponent<FixedRecorder>(log, "c");
	EngineObject::Destroy(doomed);
	ASSERT_TRUE(MainThreadQueue::Post([&] { log.Add("posted"); }));
	// With a delay of zero the call still waits for the Routines phase, where it comes after the
	// routine that resumes from its frame wait.
	DelayedCall::After(
		0.0f, [&] { log.Add("delayed"); }, DelayedCallOptions{});
	for (int phase = 0; phase < FramePhaseCount; ++phase)
	{
		const auto framePhase = static_cast<FramePhase>(phase);
		// The phase is captured by value because the hook runs long after this loop pass has
		// ended. A hook logs after its phase's own work, so in the expected list each hook line
		// closes its phase.
		FrameLoop::AddPhaseHook(framePhase,
		                        [this, framePhase] { log.Add("hook:" + std::string(FramePhaseName(framePhase))); });
	}
	// Drops the wake and enable lines of "c", which were logged inside AddComponent.
	log.Take();

	app.Step(0.04); // one fixed step
	EXPECT_THAT(log.Take(), ElementsAreArray<std::string>({"hook:PlatformEvents",
	                                                       "posted",
	                                                       "hook:MainThreadQueue",
	                                                       "hook:Network",
	                                                       "hook:SceneActivation",
	                                                       "c.Start",
	                                                       "hook:Start",
	                                                       "d.FixedUpdate",
	                                                       "c.FixedUpdate",
	                                                       "hook:FixedUpdate",
	                                                       "hook:PhysicsStep",
	                                                       "d.Update",
	                                                       "c.Update",
	                                                       "hook:Update",
	                                                       "routine.frame",
	                                                       "delayed",
	                                                       "hook:Routines",
	                                                       "hook:Tweens",
	                                                       "hook:Animation",
	                                                       "d.LateUpdate",
	                                                       "c.LateUpdate",
	                                                       "hook:LateUpdate",
	                                                       "hook:NetworkSerialization",
	                                                       "hook:UserInterface",
	                                                       "hook:Render",
	                                                       "routine.endOfFrame",
	                                                       "hook:EndOfFrame",
	                                                       "d.OnDisable",
	                                                       "d.OnDestroy",
	                                                       "hook:Destruction",
	                                                       "hook:ClockAdvance"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeAtFirstActivationAndToggleOnlyOnChange)
{
	SceneObject& parent = SceneObject::Create("Parent");
	SceneObject& child = SceneObject::Create("Child", &parent);
	// Switched off before any component is added, so the wake of everything below is put off. The
	// child keeps its own active flag and is inactive only through its parent.
	parent.SetActive(false);
	EXPECT_FALSE(parent.ActiveInHierarchy());
	EXPECT_TRUE(child.ActiveSelf());
	EXPECT_FALSE(child.ActiveInHierarchy());

	Recorder& onParent = parent.AddComponent<Recorder>(log, "p");
	child.AddComponent<Recorder>(log, "c");
	// Disabled before it is attached: waking follows the object's activation and enabling follows
	// the component's own switch, so "d" later gets Awake but no OnEnable.
	auto disabled = std::make_unique<Recorder>(log, "d");
	disabled->SetEnabled(false);
	child.AttachComponent(std::move(disabled));
	onParent.SetEnabled(false);
	onParent.SetEnabled(true);
	EXPECT_THAT(log.Take(), IsEmpty()) << "nothing wakes on an inactive object";

	parent.SetActive(true);
	EXPECT_THAT(log.Take(), ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "d.Awake"));
	EXPECT_TRUE(child.ActiveInHierarchy());
	parent.SetActive(true);
	EXPECT_THAT(log.Take(), IsEmpty());

	parent.SetActive(false);
	// "d" is missing here because it was never enabled, and OnDisable only answers an earlier
	// OnEnable.
	EXPECT_THAT(log.Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
	parent.SetActive(false);
	EXPECT_THAT(log.Take(), IsEmpty());

	// The parent is already off, so this changes the child's own flag without any callback. The
	// flag is what keeps "c" silent when the parent comes back.
	child.SetActive(false);
	parent.SetActive(true);
	EXPECT_THAT(log.Take(), ElementsAre("p.OnEnable")) << "no second wake; the inactive child stays off";
	child.SetActive(true);
	EXPECT_THAT(log.Take(), ElementsAre("c.OnEnable"));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateOfAnEnabledComponent)
{
	SceneObject& object = SceneObject::Create("Object");
	Recorder& recorder = object.AddComponent<Recorder>(log, "r");
	// Enabled and disabled again before any frame has run. The Take below throws away Awake,
	// OnEnable and OnDisable, leaving only the question whether Start still comes.
	recorder.SetEnabled(false);
	log.Take();
	app.Step();
	EXPECT_THAT(log.Take(), IsEmpty()) << "a component disabled before its start does not start";

	recorder.SetEnabled(true);
	app.Step();
	EXPECT_THAT(log.Take(), ElementsAre("r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));

	// Turning it off and on repeats OnDisable and OnEnable but must not bring a second Start.
	recorder.SetEnabled(false);
	recorder.SetEnabled(true);
	app.Step();
	EXPECT_THAT(log.Take(), ElementsAre("r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"));
}

// Creates another object while the Start pass is running, so the set of components waiting to
// start grows during the walk over it.
class Spawner : public Component
{
public:
	explicit Spawner(CallLog& callLog) : log(callLog) {}

protected:
	void Start() override
	{
		log.Add("s.Start");
		SceneObject::Create("Spawned").AddComponent<Recorder>(log, "n");
	}
	void Update() override { log.Add("s.Update"); }

private:
	CallLog& log;
};

TEST_F(Lifecycle, ComponentsCreatedDuringTheStartPassStartInTheSamePass)
{
	SceneObject::Create("Spawner").AddComponent<Spawner>(log);
	app.Step();
	// "n" wakes inside the spawner's Start and is then picked up by the same pass. Its Start
	// therefore comes before any Update, and it takes part fully in this frame.
	EXPECT_THAT(log.Take(),
	            ElementsAre("s.Start", "n.Awake", "n.OnEnable", "n.Start", "s.Update", "n.Update", "n.LateUpdate"));
}

// The order is a template argument, so one class serves every order a test needs while the
// inherited constructors keep the usual log and name arguments.
template <int Order>
class OrderedRecorder : public Recorder
{
public:
	using Recorder::Recorder;
	int ExecutionOrder() const override { return Order; }
};

TEST_F(Lifecycle, ExecutionOrderGroupsRunLowestFirstThenInCreationOrder)
{
	// Created as a(5), b(-1), c(0), d(-1), which gives b, d, c, a in every phase. Sharing an
	// object with "c" does not hold "d" back, because the order belongs to the component and ties
	// go by creation.
	SceneObject::Create("A").AddComponent<OrderedRecorder<5>>(log, "a");
	SceneObject::Create("B").AddComponent<OrderedRecorder<-1>>(log, "b");
	SceneObject& shared = SceneObject::Create("C");
	shared.AddComponent<OrderedRecorder<0>>(log, "c");
	shared.AddComponent<OrderedRecorder<-1>>(log, "d");
	log.Take();
	app.Step();
	EXPECT_THAT(log.Take(), ElementsAre("b.Start", "d.Start", "c.Start", "a.Start", "b.Update", "d.Update", "c.Update",
	                                    "a.Update", "b.LateUpdate", "d.LateUpdate", "c.LateUpdate", "a.LateUpdate"));
}

// Destroys its own object from inside Awake, while AddComponent is still at work. The base Awake
// is called first so that "x.Awake" is logged before anything the destruction causes.
class SelfDestroyer : public Recorder
{
public:
	SelfDestroyer(CallLog& callLog, bool immediately) : Recorder(callLog, "x"), now(immediately) {}

protected:
	void Awake() override
	{
		Recorder::Awake();
		now ? DestroyNow(Object()) : Destroy(Object());
	}

private:
	bool now;
};

TEST_F(Lifecycle, ObjectsMayDestroyThemselvesAtWakeAndNeverStart)
{
	struct Case
	{
		bool Immediately;
		std::vector<std::string> InsideAdd;
		std::vector<std::string> AfterFrame;
	};
	// Deferred destruction lets OnEnable follow, so OnDisable must answer it at the end of the
	// frame. Immediate destruction comes before OnEnable, so only OnDestroy is called and nothing
	// is left for the frame. Neither case reaches Start.
	const Case cases[] = {
		{false, {"x.Awake", "x.OnEnable"}, {"x.OnDisable", "x.OnDestroy"}},
		{true, {"x.Awake", "x.OnDestroy"}, {}},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Immediately ? "DestroyNow" : "Destroy");
		// A handle is needed because in the immediate case the object is gone when AddComponent
		// returns. The component reference that AddComponent gives back is left unused for the
		// same reason.
		const Handle<SceneObject> object = SceneObject::Create("Once");
		object->AddComponent<SelfDestroyer>(log, test.Immediately);
		EXPECT_EQ(log.Take(), test.InsideAdd);
		EXPECT_EQ(object.IsAlive(), !test.Immediately);
		app.Step();
		EXPECT_EQ(log.Take(), test.AfterFrame);
		EXPECT_EQ(object, nullptr);
	}
}

// Looks at another object in LateUpdate, which lies after every Update and before the Destruction
// phase. What it saw is kept in fields, so the test can read it after the frame.
class Watcher : public Component
{
public:
	Handle<SceneObject> Watched;
	bool SawAliveInLateUpdate = false;
	bool SawRequestInLateUpdate = false;

protected:
	void LateUpdate() override
	{
		SawAliveInLateUpdate = Watched.IsAlive();
		// The alive check must come first, as it guards the access through the handle.
		SawRequestInLateUpdate = Watched.IsAlive() && Watched->IsDestroyRequested();
	}
};

class DestroysOwnObjectInUpdate : public Component
{
protected:
	void Update() override
	{
		Destroy(Object());
		Object().SetName("Renamed"); // still a working object until the end of the frame
	}
};

TEST_F(Lifecycle, DeferredDestructionKeepsTheObjectUsableUntilTheEndOfTheFrame)
{
	SceneObject& target = SceneObject::Create("Target");
	target.AddComponent<DestroysOwnObjectInUpdate>();
	Watcher& watcher = SceneObject::Create("Watcher").AddComponent<Watcher>();
	watcher.Watched = target;
	const Handle<SceneObject> neverSet;
	EXPECT_EQ(neverSet, nullptr);
	// While the target lives, its handle differs from an empty one. The same pair is compared
	// again after the frame and must then be equal.
	EXPECT_NE(watcher.Watched, neverSet);

	app.Step();
	EXPECT_TRUE(watcher.SawAliveInLateUpdate);
	EXPECT_TRUE(watcher.SawRequestInLateUpdate);
	EXPECT_EQ(watcher.Watched, nullptr);
	EXPECT_EQ(watcher.Watched, neverSet) << "a destroyed object equals a handle that was never set";
	// The rename did take effect, so searching by the new name proves that the destroyed object
	// has also left the scene's lookup.
	EXPECT_EQ(SceneObject::Find("Renamed"), nullptr);
}

TEST_F(Lifecycle, DestroyingASubtreeDisablesAllBeforeDestroyCallbacksChildrenFirst)
{
	// The tree is Root with children A and B, A1 under A, and the inactive Sleeping under B.
	SceneObject& root = SceneObject::Create("Root");
	SceneObject& a = SceneObject::Create("A", &root);
	SceneObject& a1 = SceneObject::Create("A1", &a);
	SceneObject& b = SceneObject::Create("B", &root);
	SceneObject& sleeping = SceneObject::Create("Sleeping", &b);
	sleeping.SetActive(false);
	root.AddComponent<Recorder>(log, "root");
	a.AddComponent<Recorder>(log, "a");
	a1.AddComponent<Recorder>(log, "a1");
	b.AddComponent<Recorder>(log, "b");
	sleeping.AddComponent<Recorder>(log, "never-woke");
	// Woken and enabled first, then disabled, so it is owed OnDestroy but no second OnDisable.
	Recorder& disabled = b.AddComponent<Recorder>(log, "b-off");
	disabled.SetEnabled(false);
	log.Take();

	EngineObject::DestroyNow(root);
	// The first pass disables from the top down, the second destroys from the bottom up, so no
	// OnDestroy meets a component of the subtree that is still enabled. "never-woke" appears in
	// neither, since a component that never had Awake gets no OnDestroy.
	EXPECT_THAT(log.Take(), ElementsAre("root.OnDisable", "a.OnDisable", "a1.OnDisable", "b.OnDisable", "a1.OnDestroy",
	                                    "a.OnDestroy", "b.OnDestroy", "b-off.OnDestroy", "root.OnDestroy"));
	EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject)
{
	SceneObject& object = SceneObject::Create("Object");
	Recorder& first = object.AddComponent<Recorder>(log, "first");
	object.AddComponent<Recorder>(log, "second");
	const Handle<Recorder> firstHandle = first;
	log.Take();

	EngineObject::Destroy(first);
	// A second request for the same component must change nothing: the list below holds one
	// OnDisable and one OnDestroy for it.
	EngineObject::Destroy(first);
	// The transform cannot be removed by itself, so the request is refused with an error and the
	// object stays.
	EngineObject::Destroy(object.GetTransform());
	EXPECT_TRUE(logs.Contains(LogLevel::Error, "cannot be destroyed alone"));
	app.Step();
	EXPECT_THAT(log.Take(),
	            ElementsAre("second.Start", "second.Update", "second.LateUpdate", "first.OnDisable", "first.OnDestroy"))
		<< "a component due for destruction before its start never starts";
	EXPECT_EQ(firstHandle, nullptr);
	ASSERT_EQ(object.GetComponents<Recorder>().size(), 1u);
	EXPECT_EQ(object.GetComponent<Recorder>()->RecorderName(), "second");
}

enum class Failing
{
	Awake,
	OnEnable,
	Start,
	Update,
	LateUpdate,
	OnDisable,
	OnDestroy,
};

// Throws from exactly one chosen callback and behaves normally in the others, so one class covers
// every row of the test.
class Thrower : public Component
{
public:
	explicit Thrower(Failing failingCallback) : failing(failingCallback) {}
	int Updates = 0;

protected:
	void Awake() override { ThrowIf(Failing::Awake); }
	void OnEnable() override { ThrowIf(Failing::OnEnable); }
	void Start() override { ThrowIf(Failing::Start); }
	void Update() override
	{
		// Counted before the throw, so that failing calls are included.
		++Updates;
		ThrowIf(Failing::Update);
	}
	void LateUpdate() override { ThrowIf(Failing::LateUpdate); }
	void OnDisable() override { ThrowIf(Failing::OnDisable); }
	void OnDestroy() override { ThrowIf(Failing::OnDestroy); }

private:
	void ThrowIf(Failing callback) const
	{
		if (callback == failing)
		{
			throw std::runtime_error("boom");
		}
	}

	Failing failing;
};

TEST_F(Lifecycle, AnExceptionInACallbackIsLoggedWithTypeAndPathAndTheLoopGoesOn)
{
	const struct
	{
		Failing Callback;
		const char* Name;
	} cases[] = {
		{Failing::Awake, "Awake"},         {Failing::OnEnable, "OnEnable"},     {Failing::Start, "Start"},
		{Failing::Update, "Update"},       {Failing::LateUpdate, "LateUpdate"}, {Failing::OnDisable, "OnDisable"},
		{Failing::OnDestroy, "OnDestroy"},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.Name);
		// Clears the lines of the previous case, as the counts below are meant for one case only.
		logs.Clear();
		SceneObject& root = SceneObject::Create("Root");
		SceneObject& bad = SceneObject::Create("Bad", &root);
		SceneObject::Create("Before").AddComponent<Recorder>(log, "before");
		// Created between "Before" and "After", so an exception that broke off a pass would show
		// as missing "after" lines.
		Thrower& thrower = bad.AddComponent<Thrower>(test.Callback);
		SceneObject::Create("After").AddComponent<Recorder>(log, "after");
		log.Take();

		app.Step();
		app.Step();
		EngineObject::DestroyNow(root);
		EXPECT_THAT(log.Take(), ElementsAre("before.Start", "after.Start", "before.Update", "after.Update",
		                                    "before.LateUpdate", "after.LateUpdate", "before.Update", "after.Update",
		                                    "before.LateUpdate", "after.LateUpdate"));
		EXPECT_EQ(thrower.Updates, 2) << "a throwing component keeps being called";
		// Two frames are run, so a throwing Update or LateUpdate is logged twice. The other
		// callbacks happen once in a component's life here and give one line.
		const bool everyFrame = test.Callback == Failing::Update || test.Callback == Failing::LateUpdate;
		EXPECT_EQ(logs.Count(LogLevel::Exception), everyFrame ? 2u : 1u);
		EXPECT_TRUE(logs.Contains(LogLevel::Exception, std::string(test.Name) +
		                                                   " of platform::core::testing::(anonymous "
		                                                   "namespace)::Thrower on Root/Bad"));
		EXPECT_TRUE(logs.Contains(LogLevel::Exception, "boom"));
		// These two objects are not under Root, so they are removed by hand. Otherwise their
		// recorders would add lines to the next case. The Take afterwards drops their OnDisable
		// and OnDestroy lines.
		EngineObject::DestroyNow(*SceneObject::Find("Before"));
		EngineObject::DestroyNow(*SceneObject::Find("After"));
		log.Take();
	}
}

// Overrides no update at all, so it should end up in none of the per-frame lists.
class Empty : public Component
{
};

class Counter : public Component
{
public:
	int Updates = 0;

protected:
	void Update() override { ++Updates; }
};

TEST_F(Lifecycle, OnlyComponentsWithAnUpdateThatIsSwitchedOnAreCalledPerFrame)
{
	const internal::ObjectWorld& world = app.GetEngine().Objects();
	SceneObject& object = SceneObject::Create("Object");
	object.AddComponent<Empty>();
	Counter& counter = object.AddComponent<Counter>();
	app.Step(0.05); // one fixed step: the base fixed update drops the components out of that list
	app.Step(0.05);
	// Only Counter overrides Update, so it alone stays listed. A component that merely inherits a
	// callback is dropped from that callback's list once the base version has run.
	EXPECT_EQ(world.ListedCount(internal::FrameCallback::Update), 1u);
	EXPECT_EQ(world.ListedCount(internal::FrameCallback::LateUpdate), 0u);
	EXPECT_EQ(world.ListedCount(internal::FrameCallback::FixedUpdate), 0u);
	EXPECT_EQ(counter.Updates, 2);

	// Stops only the per-frame call and takes the component off the list. The component itself
	// stays enabled, and turning the switch on again must list it anew.
	counter.SetUpdateEnabled(false);
	app.Step();
	EXPECT_EQ(counter.Updates, 2);
	EXPECT_EQ(world.ListedCount(internal::FrameCallback::Update), 0u);

	counter.SetUpdateEnabled(true);
	app.Step();
	EXPECT_EQ(counter.Updates, 3);
}

// Asks again in every frame, including the one after the quit, which lets the test check that the
// quit callbacks are not repeated.
class QuitsInUpdate : public Component
{
protected:
	void Update() override
	{
		FrameLoop::RequestQuit(3);
		FrameLoop::RequestQuit(4); // ignored: a quit is already under way
	}
};

TEST_F(Lifecycle, ApplicationCallbacksReachWokenComponentsOfActiveObjects)
{
	SceneObject::Create("Active").AddComponent<Recorder>(log, "on");
	SceneObject& inactive = SceneObject::Create("Inactive");
	inactive.SetActive(false);
	// Added to an inactive object, so it never wakes and must be passed over by pause, focus and
	// quit.
	inactive.AddComponent<Recorder>(log, "off");
	app.Step();
	log.Take();

	FrameLoop::RaiseApplicationPause(true);
	FrameLoop::RaiseApplicationFocus(false);
	EXPECT_THAT(log.Take(), ElementsAre("on.OnApplicationPause(true)", "on.OnApplicationFocus(false)"));

	FrameLoop::AddPhaseHook(FramePhase::ApplicationQuit, [this] { log.Add("hook:ApplicationQuit"); });
	SceneObject::Create("Quitter").AddComponent<QuitsInUpdate>();
	app.Step();
	// The request made in Update does not cut the frame short: LateUpdate still runs, then the
	// components hear of the quit, and the phase hook comes last.
	EXPECT_THAT(log.Take(), ElementsAre("on.Update", "on.LateUpdate", "on.OnApplicationQuit", "hook:ApplicationQuit"));
	EXPECT_TRUE(app.GetEngine().HasQuit());
	// The first request wins, so the code is 3 and not 4.
	EXPECT_EQ(app.GetEngine().ExitCode(), 3);

	app.Step();
	EXPECT_THAT(log.Take(), ElementsAre("on.Update", "on.LateUpdate")) << "the quit callbacks run once";
}

} // namespace
} // namespace platform::core::testing
