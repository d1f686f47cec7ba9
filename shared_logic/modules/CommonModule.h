#pragma once

#include "platform/runtime/Ticks.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SharedLogicModule.h"

#include <cstdint>

namespace TavrikLib::SharedLogic::Modules
{

/// Wire: [nil, LaunchCounter, FirstLaunchTimestamp, LastLaunchTimestamp, LastQuitTimestamp, RaidsStartedCount,
/// RaidsWonCount, RaidsLostCount]; a new state is 98 c0 00 00 00 00 00 00 00. Times are 100 ns ticks.
struct CommonModuleState
{
	int32_t LaunchCounter = 0;
	int64_t FirstLaunchTimestamp = 0;
	int64_t LastLaunchTimestamp = 0;
	/// No rule sets it.
	int64_t LastQuitTimestamp = 0;
	int32_t RaidsStartedCount = 0;
	int32_t RaidsWonCount = 0;
	int32_t RaidsLostCount = 0;
};
ZARNOK_WIRE_RECORD(CommonModuleState, ZARNOK_WIRE_KEY(1, LaunchCounter), ZARNOK_WIRE_KEY(2, FirstLaunchTimestamp),
                   ZARNOK_WIRE_KEY(3, LastLaunchTimestamp), ZARNOK_WIRE_KEY(4, LastQuitTimestamp),
                   ZARNOK_WIRE_KEY(5, RaidsStartedCount), ZARNOK_WIRE_KEY(6, RaidsWonCount),
                   ZARNOK_WIRE_KEY(7, RaidsLostCount));

/// Launch and raid counters.
class CommonModule : public SharedLogicBase::SharedLogicModule<CommonModuleState>
{
public:
	explicit CommonModule(SharedLogicBase::ModuleContext& context) : SharedLogicModule(context) {}

	/// LaunchCounter + 1; the first launch also sets FirstLaunchTimestamp; LastLaunchTimestamp = the command's time.
	void RememberAppLaunch();
	void RememberRaidStart()
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		++State.RaidsStartedCount;
	}
	/// A win counts in RaidsWonCount, a loss in RaidsLostCount.
	void RememberRaidFinish(bool win);

	bool IsFirstLaunch() const { return State.LaunchCounter < 2; }
	/// Throws ArgumentOutOfRangeError for a stored time outside the date range.
	platform::runtime::DateTime GetFirstLaunchDateTime() const { return ToDateTime(State.FirstLaunchTimestamp); }
	/// Throws ArgumentOutOfRangeError for a stored time outside the date range.
	platform::runtime::DateTime GetLastAppLaunchDateTime() const { return ToDateTime(State.LastLaunchTimestamp); }
	int32_t RaidsStartedCount() const { return State.RaidsStartedCount; }
	int32_t RaidsWonCount() const { return State.RaidsWonCount; }
	int32_t RaidsLostCount() const { return State.RaidsLostCount; }
	int32_t RaidsFinishedCount() const { return State.RaidsWonCount + State.RaidsLostCount; }

private:
	static platform::runtime::DateTime ToDateTime(int64_t ticks);
};

} // namespace TavrikLib::SharedLogic::Modules
