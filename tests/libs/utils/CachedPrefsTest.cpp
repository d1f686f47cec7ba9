/*
 * Checks that CachedPrefs keeps the first value it reads for a key, and that RoutineUtil runs its
 * delays on the right clock. The preference test compares the cache with the Preferences store
 * beneath it. The routine tests start work on a host component and advance a headless app by fixed
 * times, so no real waiting is needed.
 */
#include "libs/utils/CachedPrefs.h"

#include "libs/utils/RoutineUtil.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace
{

using platform::core::Preferences;
using TavrikLib::Utils::CachedPrefs;
using TavrikLib::Utils::RoutineUtil;

TEST(CachedPrefsTest, FirstReadIsKept)
{
	Preferences::SetCurrent(nullptr);
	EXPECT_EQ(CachedPrefs::GetInt("CachedPrefsTest.Missing", 5), 5);
	// The default from the first read was cached, so neither a new default nor the direct write to
	// Preferences below changes the 5.
	EXPECT_EQ(CachedPrefs::GetInt("CachedPrefsTest.Missing", 7), 5);
	Preferences::Current().SetInt("CachedPrefsTest.Missing", 1);
	EXPECT_EQ(CachedPrefs::GetInt("CachedPrefsTest.Missing"), 5);
	// Setting through the cache updates both the cached value and the underlying store.
	CachedPrefs::SetInt("CachedPrefsTest.Missing", 9);
	EXPECT_EQ(CachedPrefs::GetInt("CachedPrefsTest.Missing", 7), 9);
	EXPECT_EQ(Preferences::Current().GetInt("CachedPrefsTest.Missing", 0), 9);

	Preferences::Current().SetInt("CachedPrefsTest.Stored", 3);
	EXPECT_EQ(CachedPrefs::GetInt("CachedPrefsTest.Stored", 8), 3);
	Preferences::SetCurrent(nullptr);
}

class Host : public platform::core::Component
{
};

class RoutineUtilTest : public ::testing::Test
{
protected:
	// The time scale is global and some tests set it to zero, which would stall scaled delays in
	// later tests.
	void TearDown() override { platform::core::Time::SetTimeScale(1.0f); }

	platform::core::HeadlessApp app;
	// Must stay declared after app: members are initialised in declaration order, so the app
	// exists before the object is created.
	Host& host = platform::core::SceneObject::Create("Host").AddComponent<Host>();
	int calls = 0;
};

TEST_F(RoutineUtilTest, DelayUsesScaledTime)
{
	RoutineUtil::DelayMethod(host, 0.5f, [this] { ++calls; });
	app.StepFor(0.4);
	EXPECT_EQ(calls, 0);
	// Brings the total to 0.6 seconds, past the 0.5 delay; the earlier 0.4 was short of it.
	app.StepFor(0.2);
	EXPECT_EQ(calls, 1);
	platform::core::Time::SetTimeScale(0.0f);
	RoutineUtil::DelayMethod(host, 0.5f, [this] { ++calls; });
	// At scale zero no scaled time passes, so the second callback stays pending and the count
	// remains 1.
	app.StepFor(2.0);
	EXPECT_EQ(calls, 1);
	RoutineUtil::DelayMethod(host, 0.0f, {});
}

TEST_F(RoutineUtilTest, EndOfFrameCallsBackInTheSameFrame)
{
	RoutineUtil::WaitForEndFrame(host, [this] { ++calls; });
	EXPECT_EQ(calls, 0);
	app.Step(0.02);
	EXPECT_EQ(calls, 1);
}

TEST_F(RoutineUtilTest, RealSecondsIgnoreTheTimeScale)
{
	platform::core::Time::SetTimeScale(0.0f);
	const platform::core::RoutineHandle wait = host.StartRoutine(RoutineUtil::WaitForRealSeconds(1.0f));
	bool ended = false;
	// The handle and flag are parameters, not captures, because the temporary lambda is gone
	// before the coroutine resumes. Parameters live in the coroutine frame, and the referenced
	// flag outlives the steps below.
	host.StartRoutine(
		[](platform::core::RoutineHandle handle, bool& done) -> platform::core::Routine
		{
			co_await handle;
			done = true;
		}(wait, ended));
	app.StepFor(0.9);
	EXPECT_FALSE(ended);
	app.StepFor(0.2);
	EXPECT_TRUE(ended);
}

} // namespace
