/*
 * Checks that the component re-raises engine callbacks as events for outside subscribers. The
 * fixture's handlers append a short name to `calls`, while the tests drive a headless app and
 * compare the names in order. A handler hears only what is raised after it was added, so the
 * moment of LogAll decides what is recorded.
 */
#include "shell/core/EngineEventsProvider.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using platform::core::SceneObject;
using TavrikLib::Utils::EngineEventsProvider;

class EngineEventsProviderTest : public testing::Test
{
protected:
	void Log(Event<>& event, std::string name)
	{
		// The name is captured by value because the handler outlives this call.
		event.AddCallable([this, name] { calls.push_back(name); });
	}
	void LogAll(EngineEventsProvider& provider)
	{
		Log(provider.OnAwake, "awake");
		Log(provider.OnEnableEvent, "enable");
		Log(provider.OnStart, "start");
		Log(provider.OnFixedUpdate, "fixed");
		Log(provider.OnUpdate, "update");
		Log(provider.OnLateUpdate, "late");
		Log(provider.OnDisableEvent, "disable");
		Log(provider.OnDestroyEvent, "destroy");
		provider.OnApplicationPaused.AddCallable([this](bool paused) { calls.push_back(paused ? "pause" : "resume"); });
		provider.OnApplicationFocused.AddCallable([this](bool focused)
		                                          { calls.push_back(focused ? "focus" : "blur"); });
	}

	std::vector<std::string> calls; // outlives the app, whose teardown still raises the disable and destroy events
	platform::core::HeadlessApp app;
};

using Names = std::vector<std::string>;

TEST_F(EngineEventsProviderTest, ReRaisesTheLifecycleInEngineOrder)
{
	platform::core::Time::SetMaximumDeltaTime(1.0f);
	// A step of 0.5 s holds two fixed steps of 0.25 s, hence "fixed" twice below. The maximum of 1
	// s leaves the step uncut.
	platform::core::Time::SetFixedDeltaTime(0.25f);
	SceneObject& host = SceneObject::Create("EventProvider");
	host.SetActive(false); // so that the handlers are in place before the component wakes
	EngineEventsProvider& provider = host.AddComponent<EngineEventsProvider>();
	LogAll(provider);
	host.SetActive(true);
	EXPECT_EQ(calls, (Names{"awake", "enable"}));

	calls.clear();
	app.Step(0.5);
	EXPECT_EQ(calls, (Names{"start", "fixed", "fixed", "update", "late"}));

	calls.clear();
	platform::core::FrameLoop::RaiseApplicationPause(true);
	platform::core::FrameLoop::RaiseApplicationPause(false);
	platform::core::FrameLoop::RaiseApplicationFocus(false);
	platform::core::FrameLoop::RaiseApplicationFocus(true);
	EXPECT_EQ(calls, (Names{"pause", "resume", "blur", "focus"}));

	calls.clear();
	provider.SetEnabled(false);
	provider.SetEnabled(true);
	// The component is enabled at this point, so destroying it raises "disable" once more before
	// "destroy".
	platform::core::EngineObject::DestroyNow(host);
	EXPECT_EQ(calls, (Names{"disable", "enable", "disable", "destroy"}));
}

TEST_F(EngineEventsProviderTest, EventsBeforeSubscriptionAreNotReplayed)
{
	// The object is active from the start, so awake and enable are raised while the component is
	// being added, before it can have handlers.
	EngineEventsProvider& provider = SceneObject::Create("EventProvider").AddComponent<EngineEventsProvider>();
	app.Step();
	LogAll(provider); // awake, enable and start are over
	app.Step();
	EXPECT_EQ(calls, (Names{"update", "late"}));
}

} // namespace
