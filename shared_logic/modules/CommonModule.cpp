/*
 * Counts launches and raids in the module's serialized state, and turns stored ticks into dates
 * for the getters in the header.
 */
#include "shared_logic/modules/CommonModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"

namespace TavrikLib::SharedLogic::Modules
{

void CommonModule::RememberAppLaunch()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	const int64_t now = CommandTimestamp().Ticks();
	// Must be tested before the increment below: a launch that takes the counter from 2 to 3
	// leaves the first timestamp alone.
	if (State.LaunchCounter == 0)
	{
		State.FirstLaunchTimestamp = now;
	}
	++State.LaunchCounter;
	State.LastLaunchTimestamp = now;
}

void CommonModule::RememberRaidFinish(bool win)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (win)
	{
		++State.RaidsWonCount;
	}
	else
	{
		++State.RaidsLostCount;
	}
}

platform::runtime::DateTime CommonModule::ToDateTime(int64_t ticks)
{
	const std::optional<platform::runtime::DateTime> time = platform::runtime::DateTime::FromTicks(ticks);
	// FromTicks yields no value for ticks it cannot represent.
	if (!time)
	{
		throw platform::runtime::ArgumentOutOfRangeError("launch time out of range: " + std::to_string(ticks));
	}
	return *time;
}

} // namespace TavrikLib::SharedLogic::Modules
