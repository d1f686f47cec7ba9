/*
 * Keeps a saved counter of disassembly attempts and reads the attempt price from the definitions.
 * Raising it goes through IncreaseDisassembleAttempts, also for the debug command, while lowering
 * or wiping it requires IsDebug().
 */
#include "shared_logic/modules/MetaModule.h"

#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ModuleLookup.h"

#include <limits>

namespace TavrikLib::SharedLogic::Modules
{

MetaModule::MetaModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void MetaModule::IncreaseDisassembleAttempts()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Stopping at the maximum avoids signed overflow; a counter that became negative would make
	// HasFreeDisassembleAttempts true again.
	if (State.DisassembleAttempts < std::numeric_limits<int32_t>::max())
	{
		++State.DisassembleAttempts;
	}
}

void MetaModule::DecreaseDisassembleAttempts()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (SharedLogic().IsDebug() && State.DisassembleAttempts > 0)
	{
		--State.DisassembleAttempts;
	}
}

void MetaModule::DebugIncreaseDisassembleAttempts()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (SharedLogic().IsDebug())
	{
		IncreaseDisassembleAttempts();
	}
}

void MetaModule::DebugDecreaseDisassembleAttempts()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Needs no IsDebug() test here, since the called method makes it together with the check
	// against going below 0.
	DecreaseDisassembleAttempts();
}

void MetaModule::DebugWipeDisassembleAttempts()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (SharedLogic().IsDebug())
	{
		State.DisassembleAttempts = 0;
	}
}

int32_t MetaModule::GetDisassembleAttemptPrice() const
{
	return defs.CommonSettings.DisassemblePrice_Hard;
}

} // namespace TavrikLib::SharedLogic::Modules
