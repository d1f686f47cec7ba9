/*
 * Keeps the root container in a function-local static that both methods share, so it is ready
 * whenever first asked for; Container fills it when empty and SetContainer replaces or clears it.
 */
#include "shell/core/ContainerHolder.h"

namespace DependencyInjectionCore
{

namespace
{

std::unique_ptr<Container>& Root()
{
	static std::unique_ptr<Container> root;
	return root;
}

} // namespace

Container& ContainerHolder::Container()
{
	std::unique_ptr<DependencyInjectionCore::Container>& root = Root();
	if (root == nullptr)
	{
		root = std::make_unique<DependencyInjectionCore::Container>();
	}
	return *root;
}

void ContainerHolder::SetContainer(std::unique_ptr<DependencyInjectionCore::Container> container)
{
	Root() = std::move(container);
}

} // namespace DependencyInjectionCore
