#include "shared_logic/engine/core/SharedLogicCommand.h"

#include "shell/core/ContainerHolder.h"

#include <memory>

namespace SharedLogicCommand
{

namespace
{
ICommandExecutor* setExecutor = nullptr;
/// The root container's executor, owned by whoever made it: gone once its owner let it go.
std::weak_ptr<ICommandExecutor> resolvedExecutor;
} // namespace

void SetCommandExecutor(ICommandExecutor* executor)
{
	setExecutor = executor;
}

ICommandExecutor* CommandExecutor()
{
	if (setExecutor != nullptr)
	{
		return setExecutor;
	}
	std::shared_ptr<ICommandExecutor> executor = resolvedExecutor.lock();
	if (executor == nullptr)
	{
		executor = DependencyInjectionCore::ContainerHolder::Container().Resolve<ICommandExecutor>();
		resolvedExecutor = executor;
	}
	return executor.get();
}

} // namespace SharedLogicCommand
