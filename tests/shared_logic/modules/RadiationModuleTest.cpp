/*
 * Tests a radiation value that rises when a map is entered and falls by one point for each full 60
 * seconds. Entry adds the map's rise up to the maximum and stamps the time, a check turns the time
 * since the stamp into lost points, and leaving sets a new stamp. The value and the stamp depend
 * on each other, so the order of the commands matters. The tests pass in the times themselves and
 * need no real clock. RadiationSession collects the values reported by the change event, so a test
 * can also see that none was raised.
 */
#include "shared_logic/modules/RadiationModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Radiation = M::RadiationModule;
// Times are in units of 100 nanoseconds, ten million to the second.
constexpr int64_t Second = 10'000'000;
constexpr int64_t Start = 638'400'000'000'000'000;

Zarnok::MapDef Map(const char* id, int32_t rise)
{
	Zarnok::MapDef map;
	map.Id = id;
	map.RadiationRise = rise;
	return map;
}

/// The sample data with maps rising 150, 60 and 250 points.
Zarnok::Definitions RadiationDefinitions()
{
	Zarnok::Definitions defs = SampleDefinitions();
	defs.MapDefs = {Map("Map_Swamp", 150), Map("Map_Town", 60), Map("Map_Reactor", 250)};
	defs.OnAfterDeserialize();
	return defs;
}

// The subscribed handler keeps a pointer to this object, so a session must stay where it was
// built; in a copy the handler would still write to the first object's list. Subscribing happens
// in the constructor body, when the base with its modules and the list already exist.
struct RadiationSession : Session
{
	RadiationSession() : Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), RadiationDefinitions())
	{
		Module<Radiation>().OnRadiationChanged.Subscribe(
			TavrikLib::SharedLogicBase::ScheduledAction<int32_t>::Handler::FromCallable([this](int32_t value)
		                                                                                { changes.push_back(value); }));
	}
	Radiation& radiation() { return Module<Radiation>(); }
	std::vector<int32_t> changes;
};

std::optional<std::string> Id(const char* id)
{
	return std::string(id);
}

TEST(RadiationModule, NewStateIsEmptyWithMaximum200)
{
	RadiationSession session;
	// A MessagePack array of three: value 0, maximum 200 and timestamp 0. The maximum takes two
	// bytes, 0xcc 0xc8, because single-byte positive numbers end at 127.
	EXPECT_EQ(StateBytes<Radiation>(session), (Bytes{0x93, 0x00, 0xcc, 0xc8, 0x00}));
	EXPECT_EQ(Radiation::RadiationRecoveryPeriod, 60 * Second);
	EXPECT_EQ(Radiation::RadiationRecoverySpeed, 60);
}

TEST(RadiationModule, DeployIsAllowedWhileTheRiseStaysWithinTheMaximum)
{
	RadiationSession session;
	// From 0, a rise of 150 fits into 200 and one of 250 does not. After the swamp even the town
	// is refused, since 150 + 60 is 210.
	EXPECT_TRUE(session.radiation().CanDeploy(Id("Map_Swamp")));
	EXPECT_FALSE(session.radiation().CanDeploy(Id("Map_Reactor")));
	C::RadiationModule::EnterRadiationZone(Start, Id("Map_Swamp"));
	EXPECT_EQ(session.radiation().RadiationValue(), 150);
	EXPECT_EQ(session.radiation().Timestamp(), Start);
	EXPECT_EQ(session.changes, (std::vector<int32_t>{150}));
	EXPECT_FALSE(session.radiation().CanDeploy(Id("Map_Town")));
	EXPECT_THROW(session.radiation().CanDeploy(Id("Map_Nowhere")), platform::runtime::KeyNotFoundError);
	EXPECT_THROW(session.radiation().CanDeploy(std::nullopt), platform::runtime::KeyNotFoundError);
}

TEST(RadiationModule, EntryPastTheMaximumStopsAtTheMaximum)
{
	RadiationSession session;
	C::RadiationModule::EnterRadiationZone(Start, Id("Map_Swamp"));
	// Entry does not enforce CanDeploy: 150 + 60 is cut to 200 instead of being refused. The event
	// carries the resulting value, not the rise.
	C::RadiationModule::EnterRadiationZone(Start + Second, Id("Map_Town"));
	EXPECT_EQ(session.radiation().RadiationValue(), 200);
	EXPECT_EQ(session.changes, (std::vector<int32_t>{150, 200}));
}

TEST(RadiationModule, EntryIntoAnUnknownMapChangesNothing)
{
	RadiationSession session;
	// This entry gives the state a value and a stamp, so a failing entry that had already moved
	// the timestamp would show in the bytes.
	C::RadiationModule::EnterRadiationZone(Start, Id("Map_Swamp"));
	const Bytes before = StateBytes<Radiation>(session);
	EXPECT_THROW(C::RadiationModule::EnterRadiationZone(Start + 5 * Second, Id("Map_Nowhere")),
	             platform::runtime::KeyNotFoundError);
	EXPECT_EQ(StateBytes<Radiation>(session), before);
	EXPECT_EQ(session.changes, (std::vector<int32_t>{150}));
}

TEST(RadiationModule, ChecksRecoverWholePeriodsAndKeepTheRest)
{
	RadiationSession session;
	C::RadiationModule::EnterRadiationZone(Start, Id("Map_Town"));
	struct Step
	{
		int64_t Time;
		int32_t Value;
		int64_t Timestamp;
		std::vector<int32_t> Changes;
	};
	// The steps share one session and build on each other. At 150 seconds two periods are paid out
	// and the stamp moves to 120, not 150, so the 30 seconds left over count towards the next
	// point at 180. Stamping 150 would lose them. Repeating a check at the same time changes
	// nothing and raises no event.
	const std::vector<Step> steps = {
		{Start + 59 * Second, 60, Start, {}},
		{Start + 150 * Second, 58, Start + 120 * Second, {58}},
		{Start + 180 * Second, 57, Start + 180 * Second, {57}},
		{Start + 180 * Second, 57, Start + 180 * Second, {}},
	};
	for (const Step& step : steps)
	{
		session.changes.clear();
		C::RadiationModule::RadiationCheck(step.Time);
		EXPECT_EQ(session.radiation().RadiationValue(), step.Value) << step.Time;
		EXPECT_EQ(session.radiation().Timestamp(), step.Timestamp) << step.Time;
		EXPECT_EQ(session.changes, step.Changes) << step.Time;
	}
}

TEST(RadiationModule, RecoveryStopsAtZero)
{
	Zarnok::Definitions defs = RadiationDefinitions();
	defs.MapDefs.push_back(Map("Map_Clean", 1));
	defs.OnAfterDeserialize();
	// A plain Session, because RadiationSession has fixed definitions and this test adds a map.
	// Ten periods pass with only one point to lose: the value stops at 0 and the stamp still moves
	// over all ten.
	Session session(ProfileOf({0x12, 0x34, 0x56, 0x78}), std::move(defs));
	C::RadiationModule::EnterRadiationZone(Start, Id("Map_Clean"));
	C::RadiationModule::RadiationCheck(Start + 600 * Second);
	EXPECT_EQ(session.Module<Radiation>().RadiationValue(), 0);
	EXPECT_EQ(session.Module<Radiation>().Timestamp(), Start + 600 * Second);
}

TEST(RadiationModule, ExitRestartsTheCountWithoutChangingTheValue)
{
	RadiationSession session;
	C::RadiationModule::EnterRadiationZone(Start, Id("Map_Town"));
	session.changes.clear();
	// The 90 seconds hold one full period, but leaving pays out nothing for it and starts counting
	// anew. The check at 149 comes 59 seconds later and takes no point; the one at 150 completes
	// the period.
	C::RadiationModule::GetOutRadiationZone(Start + 90 * Second);
	EXPECT_EQ(session.radiation().RadiationValue(), 60);
	EXPECT_EQ(session.radiation().Timestamp(), Start + 90 * Second);
	EXPECT_TRUE(session.changes.empty());
	C::RadiationModule::RadiationCheck(Start + 149 * Second);
	EXPECT_EQ(session.radiation().RadiationValue(), 60);
	C::RadiationModule::RadiationCheck(Start + 150 * Second);
	EXPECT_EQ(session.radiation().RadiationValue(), 59);
}

// A clock set back, or an exit stamped later than the next check, gives a check before Timestamp.
TEST(RadiationModule, CheckBeforeTheTimestampIsIgnoredAndLaterCommandsRun)
{
	RadiationSession session;
	C::RadiationModule::EnterRadiationZone(Start, Id("Map_Town"));
	C::RadiationModule::GetOutRadiationZone(Start + 600 * Second);
	const Bytes before = StateBytes<Radiation>(session);
	// 300 lies before the stamp of 600, so the state stays as it is. The stamp is not pulled back
	// either: the check at 720 finds two periods since 600 and goes from 60 to 58.
	C::RadiationModule::RadiationCheck(Start + 300 * Second);
	EXPECT_EQ(StateBytes<Radiation>(session), before);
	C::RadiationModule::RadiationCheck(Start + 720 * Second);
	EXPECT_EQ(session.radiation().RadiationValue(), 58);
	// All four commands are counted, the ignored check included.
	EXPECT_EQ(session.core.CommandSerialNumber(), 4);
}

TEST(RadiationModule, ExtremeTimesNeitherOverflowNorGoNegative)
{
	RadiationSession session;
	// The two times are 2^64 - 1 apart, more than int64_t can hold, so a plain signed subtraction
	// would overflow.
	C::RadiationModule::EnterRadiationZone(std::numeric_limits<int64_t>::min(), Id("Map_Swamp"));
	C::RadiationModule::RadiationCheck(std::numeric_limits<int64_t>::max());
	EXPECT_EQ(session.radiation().RadiationValue(), 0);
	EXPECT_LE(session.radiation().Timestamp(), std::numeric_limits<int64_t>::max());
	// The stamp moves by whole periods, so it ends less than one period below the time of the
	// check.
	EXPECT_GT(session.radiation().Timestamp(), std::numeric_limits<int64_t>::max() - 60 * Second);
}

TEST(RadiationModule, NegativeMaximumFailsTheCommandWithoutChange)
{
	// The module's command methods are called directly, as the engine calls them.
	const TavrikLib::SharedLogicBase::SharedCommandCallstack::EngineScope engine;
	RadiationSession session;
	// Value 5, maximum -1 (0xff) and timestamp 0. No value can lie between 0 and -1, so both
	// commands throw, and the final comparison shows that neither wrote anything first.
	session.radiation().SetSerializedState(Bytes{0x93, 0x05, 0xff, 0x00});
	EXPECT_THROW(session.radiation().EnterRadiationZone(Start, Id("Map_Town")),
	             platform::runtime::ArgumentOutOfRangeError);
	EXPECT_THROW(session.radiation().RadiationCheck(Start), platform::runtime::ArgumentOutOfRangeError);
	EXPECT_EQ(StateBytes<Radiation>(session), (Bytes{0x93, 0x05, 0xff, 0x00}));
}

} // namespace
