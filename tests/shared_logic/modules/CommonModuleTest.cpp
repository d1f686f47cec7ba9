/*
 * Checks the launch and raid counters and the room setting, both through their values and through
 * their stored bytes. Commands change the state, and launch times come from the timestamp set on
 * the session's executor beforehand. The byte checks fix the field order, on which profiles
 * already stored depend.
 */
#include "shared_logic/modules/CommonModule.h"

#include "shared_logic/modules/SettingsModule.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;

TEST(CommonModule, LaunchesKeepTheFirstTimeAndMoveTheLast)
{
	Session session;
	auto& common = session.Module<M::CommonModule>();
	EXPECT_EQ(StateBytes<M::CommonModule>(session), (Bytes{0x98, 0xc0, 0, 0, 0, 0, 0, 0, 0}));
	session.executor.Timestamp = 1000;
	C::CommonModule::RememberAppLaunch();
	EXPECT_EQ(common.State.LaunchCounter, 1);
	EXPECT_TRUE(common.IsFirstLaunch());
	EXPECT_EQ(common.GetFirstLaunchDateTime().Ticks(), 1000);
	EXPECT_EQ(common.GetLastAppLaunchDateTime().Ticks(), 1000);
	session.executor.Timestamp = 70000;
	C::CommonModule::RememberAppLaunch();
	EXPECT_FALSE(common.IsFirstLaunch());
	EXPECT_EQ(common.GetFirstLaunchDateTime().Ticks(), 1000);
	EXPECT_EQ(common.GetLastAppLaunchDateTime().Ticks(), 70000);
	// Integers take their shortest form: 0xcd 0x03e8 is the first launch at 1000 and 0xce
	// 0x00011170 the last at 70000.
	EXPECT_EQ(StateBytes<M::CommonModule>(session),
	          (Bytes{0x98, 0xc0, 0x02, 0xcd, 0x03, 0xe8, 0xce, 0x00, 0x01, 0x11, 0x70, 0, 0, 0, 0}));
}

TEST(CommonModule, LostRaidsCountAsLostAndFinished)
{
	Session session;
	auto& common = session.Module<M::CommonModule>();
	// One start is followed by three finishes: the counters are independent, and finished is lost
	// plus won, 1 + 2.
	C::CommonModule::RememberRaidStart();
	C::CommonModule::RememberRaidFinish(false);
	C::CommonModule::RememberRaidFinish(true);
	C::CommonModule::RememberRaidFinish(true);
	EXPECT_EQ(common.RaidsStartedCount(), 1);
	EXPECT_EQ(common.RaidsLostCount(), 1);
	EXPECT_EQ(common.RaidsWonCount(), 2);
	EXPECT_EQ(common.RaidsFinishedCount(), 3);
}

TEST(SettingsModule, FillWithBotsRoundTripsAndOlderStatesReadFalse)
{
	Session session;
	auto& settings = session.Module<M::SettingsModule>();
	C::SettingsModule::SetFillRoomWithBots(true);
	EXPECT_EQ(StateBytes<M::SettingsModule>(session), (Bytes{0x92, 0xc0, 0xc3}));
	// An empty array has no such field, so it reads false although true was set before: loading
	// replaces the old state. In the longer array below, the extra third field is ignored.
	settings.SetSerializedState(Bytes{0x90});
	EXPECT_FALSE(settings.RoomSettings_FillWithBots());
	settings.SetSerializedState(Bytes{0x93, 0xc0, 0xc3, 0x05});
	EXPECT_TRUE(settings.RoomSettings_FillWithBots());
}

} // namespace
