#pragma once

#include "shell/core/Container.h"

#include <memory>

namespace DependencyInjectionCore
{

/// Holds the process's one root container. Main thread only.
class ContainerHolder
{
public:
	/// The root container, made empty on first use.
	static DependencyInjectionCore::Container& Container();
	/// Replaces the root container (a benchmark or a test that needs a fresh one); nullptr: the next use makes a new
	/// empty one. References to the old root become invalid.
	static void SetContainer(std::unique_ptr<DependencyInjectionCore::Container> container);
};

} // namespace DependencyInjectionCore
