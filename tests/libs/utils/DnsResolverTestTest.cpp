/*
 * Checks the asynchronous host lookup with a substituted resolver, so no real name service is
 * involved. TestHost starts the lookup, the resolver runs on a worker thread, and the tests step
 * frames until the callback stores its result. The cases cover a single report, a logged failure
 * and a lookup abandoned while it is still blocked.
 */
#include "libs/utils/DnsResolverTest.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace
{

using TavrikLib::Utils::DnsResolverTest;

class DnsResolverTestTest : public ::testing::Test
{
protected:
	// The resolver is set statically, so a test's own one would otherwise stay in force for the
	// next test.
	void TearDown() override { DnsResolverTest::SetResolver({}); }

	/// Steps frames until a result came, giving the worker thread a moment between frames.
	bool StepUntilReported()
	{
		return app.StepUntil(
			[this]
			{
				std::this_thread::yield();
				return result.has_value();
			},
			100000);
	}

	platform::core::HeadlessApp app;
	std::optional<bool> result;
	int reports = 0;
};

TEST_F(DnsResolverTestTest, ReportsOnceAndRemovesItsObject)
{
	DnsResolverTest::SetResolver([](const std::string& host) { return host == "known.test" ? "" : "no such host"; });
	DnsResolverTest::TestHost("known.test",
	                          [this](bool ok)
	                          {
								  result = ok;
								  ++reports;
							  });
	ASSERT_TRUE(StepUntilReported());
	EXPECT_TRUE(*result);
	// Further frames after the report show that the callback does not run again.
	app.Step();
	app.Step();
	EXPECT_EQ(reports, 1);
	EXPECT_EQ(platform::core::SceneObject::Find("DnsResolverTest"), nullptr);
}

TEST_F(DnsResolverTestTest, FailureIsLoggedAndReportedFalse)
{
	DnsResolverTest::SetResolver([](const std::string& host) { return "Host '" + host + "' did not resolve"; });
	platform::core::LogCapture log;
	DnsResolverTest::TestHost("missing.test", [this](bool ok) { result = ok; });
	ASSERT_TRUE(StepUntilReported());
	EXPECT_FALSE(*result);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Host 'missing.test' did not resolve"));
}

TEST_F(DnsResolverTestTest, DisablingAbandonsASlowLookupWithoutWaiting)
{
	std::promise<void> release;
	std::shared_future<void> released = release.get_future().share();
	std::promise<void> finished;
	std::future<void> workerDone = finished.get_future();
	// A promise cannot be copied; holding it through a shared pointer keeps the lambda copyable.
	DnsResolverTest::SetResolver(
		[released, done = std::make_shared<std::promise<void>>(std::move(finished))](const std::string&)
		{
			released.wait();
			done->set_value();
			return std::string();
		});
	DnsResolverTest& test = DnsResolverTest::TestHost("slow.test", [this](bool ok) { result = ok; });
	app.Step();
	test.SetEnabled(false); // would deadlock here if it joined the blocked worker
	release.set_value();
	// Waiting until the lookup is about to return matters: without it, the missing result below
	// could just mean that the worker was still blocked.
	workerDone.wait();
	for (int frame = 0; frame < 10; ++frame)
	{
		app.Step();
	}
	EXPECT_FALSE(result.has_value());
}

} // namespace
