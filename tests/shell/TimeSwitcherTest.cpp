/*
 * Checks that TimeSwitcher keeps one factor per kind and sets the engine's time scale to their
 * product. A kind that was never set does not affect the product, but asking for its factor
 * throws.
 */
#include "shell/core/TimeSwitcher.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/Time.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shell/core/internal/TimeSwitcherAccess.h"

#include <gtest/gtest.h>

namespace
{

using platform::core::Time;
using TavrikLib::Utils::TimeSwitcher;
using TimeType = TavrikLib::Utils::TimeSwitcher::TimeType;

class TimeSwitcherTest : public testing::Test
{
protected:
	// The factors are static and outlive a test, so they are cleared before and after each one.
	TimeSwitcherTest() { TavrikLib::Utils::internal::TimeSwitcherAccess::Clear(); }
	~TimeSwitcherTest() override { TavrikLib::Utils::internal::TimeSwitcherAccess::Clear(); }

	platform::core::HeadlessApp app;
};

TEST_F(TimeSwitcherTest, TheEngineScaleIsTheProductOfAllKinds)
{
	TimeSwitcher::SetTimescale(TimeType::Pause, 0.0f);
	TimeSwitcher::SetTimescale(TimeType::Game, 0.5f);
	EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
	// The Game factor survived the pause, so lifting it gives 1 * 0.5 = 0.5 without setting Game
	// again.
	TimeSwitcher::SetTimescale(TimeType::Pause, 1.0f);
	EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
	TimeSwitcher::SetTimescale(TimeType::System, 0.5f);
	EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f);
	// 1 * 2 * 0.5 = 1; had the new factor been multiplied onto the old 0.5, the scale would be
	// 0.5.
	TimeSwitcher::SetTimescale(TimeType::Game, 2.0f); // replaces the earlier factor of its kind
	EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
	EXPECT_FLOAT_EQ(TimeSwitcher::GetTimescale(TimeType::Game), 2.0f);
	EXPECT_FLOAT_EQ(TimeSwitcher::GetTimescale(TimeType::Pause), 1.0f);
}

TEST_F(TimeSwitcherTest, AKindNeverSetHasNoFactor)
{
	EXPECT_THROW(TimeSwitcher::GetTimescale(TimeType::System), platform::runtime::KeyNotFoundError);
	TimeSwitcher::SetTimescale(TimeType::Game, 0.75f);
	EXPECT_FLOAT_EQ(Time::TimeScale(), 0.75f);
	EXPECT_THROW(TimeSwitcher::GetTimescale(TimeType::System), platform::runtime::KeyNotFoundError);
}

} // namespace
