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
	return DependencyInjectionCore::ContainerHolder::Container().TryResolve<T>().get();
}

/// The root container's design asset T, else a new T with its defaults.
template <class T>
std::shared_ptr<const T> ResolveDesign()
{
	std::shared_ptr<const T> design = DependencyInjectionCore::ContainerHolder::Container().TryResolve<T>();
	return design != nullptr ? design : std::make_shared<const T>();
}

} // namespace Zarnok::UI
