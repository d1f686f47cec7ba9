#pragma once

#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

/// The root container's T; nullptr when it holds none.
template <class T>
T* ResolveService()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	return container.IsRegistred<T>() ? container.Resolve<T>().get() : nullptr;
}

} // namespace Zarnok::UI
