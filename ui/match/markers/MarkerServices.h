#pragma once

#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

#include <memory>

namespace Zarnok::UI
{

/// The root container's T; nullptr when it holds none.
template <class T>
T* ResolveService()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	return container.IsRegistred<T>() ? container.Resolve<T>().get() : nullptr;
}

/// The root container's design asset T, else a new T with its defaults.
template <class T>
std::shared_ptr<const T> ResolveDesign()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	std::shared_ptr<const T> design = container.IsRegistred<T>() ? container.Resolve<T>() : nullptr;
	return design != nullptr ? design : std::make_shared<const T>();
}

} // namespace Zarnok::UI
