/*
 * Covers four small helpers that depend on the running application: the build version text, an
 * object kept only in development builds, a log line stamped with the frame number, and a stack
 * that keeps only its top object active. The stack tests use panels whose activation is the active
 * state of their scene object. Destroying a panel makes it leave the stack, so the stack reacts to
 * scene changes as well as to direct calls.
 */
#include "libs/utils/BuildVersionHelper.h"
#include "libs/utils/DevBuildOnly.h"
#include "libs/utils/LogUtils.h"
#include "libs/utils/SingleObjectStack.h"
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using platform::core::Application;
using platform::core::SceneObject;

TEST(BuildVersionHelper, ComposesTheTextOnceFromTheApplication)
{
	Application::SetCurrent(nullptr);
	Application::Current().SetVersion("1.2");
	Application::Current().SetBuildVersionCode(57);
	EXPECT_EQ(BuildVersionHelper::GetAndroidCodeVersion(), 57);
	// This has to be the first request for the text in the process, because the first answer is
	// the one kept.
	EXPECT_EQ(BuildVersionHelper::GetBuildVersion(), "v. 1.2.57");

	// Kept for the process: a later change of the application is not asked for.
	Application::Current().SetVersion("9.9");
	Application::Current().SetBuildVersionCode(1);
	EXPECT_EQ(BuildVersionHelper::GetBuildVersion(), "v. 1.2.57");
	Application::SetCurrent(nullptr);
}

TEST(DevBuildOnly, KeepsItsObjectOnlyInDevelopmentBuilds)
{
	platform::core::HeadlessApp app;
	for (bool development : {true, false})
	{
		// The flag must be set before the component is added, since the object's state is checked
		// straight afterwards without a frame in between.
		Application::Current().SetDevelopmentBuild(development);
		SceneObject& object = SceneObject::Create("DebugPanel");
		object.AddComponent<DevBuildOnly>();
		EXPECT_EQ(object.ActiveSelf(), development);
	}
	Application::SetCurrent(nullptr);
}

TEST(LogUtils, FrameLogStampsTheFrameCount)
{
	platform::core::HeadlessApp app;
	platform::core::LogCapture log;
	// Only the console is silenced; the capture still receives the line.
	platform::core::Log::SetConsoleEnabled(false);
	app.Step();
	app.Step();
	TavrikLib::Utils::LogUtils::FrameLog("hello");
	platform::core::Log::SetConsoleEnabled(true);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info, "2 >> hello"));
}

// A screen of which one is active at a time; it leaves the stack when destroyed.
class Panel final : public platform::core::Component
{
public:
	void Activate() { Object().SetActive(true); }
	void Deactivate() { Object().SetActive(false); }
	// MakePanel sets this. OnDestroy uses it without a null check, so a panel needs its stack
	// before it can be destroyed.
	TavrikLib::Utils::SingleObjectStack<Panel>* stack = nullptr;

protected:
	void OnDestroy() override { stack->RemoveObject(this); }
};

class SingleObjectStackTest : public testing::Test
{
protected:
	Panel& MakePanel(const std::string& name)
	{
		Panel& panel = SceneObject::Create(name).AddComponent<Panel>();
		panel.stack = &stack;
		return panel;
	}

	// Declared first and so destroyed last: panels torn down with the app may still switch the
	// stack, whose handlers append here.
	std::vector<std::string> switches;
	TavrikLib::Utils::SingleObjectStack<Panel> stack; // outlives the app: panels leave it when torn down
	platform::core::HeadlessApp app;
};

TEST_F(SingleObjectStackTest, OnlyTheTopIsActive)
{
	stack.OnObjectSwitched.AddCallable([this](Panel* panel, bool active)
	                                   { switches.push_back(panel->Object().Name() + (active ? " on" : " off")); });
	Panel& a = MakePanel("A");
	Panel& b = MakePanel("B");
	stack.Push(&a);
	stack.Push(&b);
	EXPECT_EQ(stack.TopObject(), &b);
	EXPECT_TRUE(b.Object().ActiveSelf());
	EXPECT_FALSE(a.Object().ActiveSelf());
	// The old top is switched off before the new one is switched on, so two panels are not active
	// together.
	EXPECT_EQ(switches, (std::vector<std::string>{"A on", "A off", "B on"}));

	stack.Push(&a); // already in: moves to the top
	EXPECT_EQ(stack.Count(), 2u);
	EXPECT_TRUE(a.Object().ActiveSelf());
	EXPECT_FALSE(b.Object().ActiveSelf());
}

TEST_F(SingleObjectStackTest, DestroyingTheTopReactivatesTheOneBelow)
{
	Panel& a = MakePanel("A");
	Panel& b = MakePanel("B");
	stack.Push(&a);
	stack.Push(&b);
	// Destruction runs OnDestroy at once, which takes B off the stack and lets A become active
	// again without a frame step.
	platform::core::EngineObject::DestroyNow(b.Object());
	EXPECT_EQ(stack.TopObject(), &a);
	EXPECT_TRUE(a.Object().ActiveSelf());
	EXPECT_EQ(stack.Count(), 1u);
}

TEST_F(SingleObjectStackTest, RemovingBelowTheTopOrTheOnlyObjectSwitchesNothing)
{
	Panel& a = MakePanel("A");
	Panel& b = MakePanel("B");
	stack.Push(&a);
	stack.Push(&b);
	// Subscribed after the pushes, so that only switches caused by the removals are recorded.
	stack.OnObjectSwitched.AddCallable([this](Panel*, bool) { switches.push_back("switch"); });
	stack.RemoveObject(&a);
	EXPECT_EQ(stack.Count(), 1u);
	EXPECT_TRUE(switches.empty());
	stack.RemoveObject(&b); // the only object stays
	EXPECT_EQ(stack.TopObject(), &b);
	EXPECT_TRUE(b.Object().ActiveSelf());
	EXPECT_TRUE(switches.empty());
}

TEST_F(SingleObjectStackTest, PushingAMissingObjectIsAnError)
{
	platform::core::LogCapture log;
	platform::core::Log::SetConsoleEnabled(false);
	stack.Push(nullptr);
	Panel& gone = MakePanel("Gone");
	platform::core::EngineObject::DestroyNow(gone.Object());
	stack.Push(&gone);
	platform::core::Log::SetConsoleEnabled(true);
	// Null and a destroyed panel are refused alike, one error for each push. Destroying the panel,
	// which was not on the stack, adds no error of its own.
	EXPECT_EQ(log.Count(platform::core::LogLevel::Error), 2u);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Can't push null to objects stack"));
	EXPECT_EQ(stack.Count(), 0u);
}

} // namespace
