/*
 * Keeps the play counters and the last session time, sets a missing app rating to -1 after
 * loading, and compares the day of a new session with the stored one before overwriting it.
 */
#include "shared_logic/modules/GameStatisticModule.h"

#include "platform/runtime/Ticks.h"
#include "shared_logic/engine/SharedCommandCallstack.h"

namespace TavrikLib::SharedLogic::Modules
{

GameStatisticModule::GameStatisticModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, FirstSessionToday(context.ScheduledActionCaller)
{
}

void GameStatisticModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	State.AppRating = -1;
}

void GameStatisticModule::SetSerializedState(std::span<const uint8_t> bytes)
{
	SharedLogicModule::SetSerializedState(bytes);
	if (!State.AppRating)
	{
		State.AppRating = -1;
	}
}

void GameStatisticModule::AddNewSession()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	++State.TotalSessions;
	const int64_t now = CommandTimestamp().Ticks();
	// Integer division turns ticks into whole day numbers: times at 1.9 and 2.1 days give 1 and 2,
	// a new day although little time has passed.
	if (State.LastSessionTimestamp / platform::runtime::TicksPerDay != now / platform::runtime::TicksPerDay)
	{
		FirstSessionToday.Schedule();
	}
	State.LastSessionTimestamp = now;
}

void GameStatisticModule::AddPlayedTime(int32_t amount)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (amount >= 0)
	{
		State.TotalPlayedTime += amount;
	}
}

} // namespace TavrikLib::SharedLogic::Modules
