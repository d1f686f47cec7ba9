#include "shared_logic/engine/core/SharedLogicCommand.h"

namespace SharedLogicCommand
{

namespace
{
ICommandExecutor* currentExecutor = nullptr;
}

void SetCommandExecutor(ICommandExecutor* executor)
{
	currentExecutor = executor;
}

ICommandExecutor* CommandExecutor()
{
	return currentExecutor;
}

} // namespace SharedLogicCommand
