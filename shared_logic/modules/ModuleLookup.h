#pragma once

#include "platform/runtime/TypeId.h"
#include "shared_logic/engine/ISharedLogic.h"

#include <stdexcept>
#include <string>

namespace TavrikLib::SharedLogic::Modules
{

/// The module or service T of the engine. Throws std::logic_error naming T when the engine has none (a module set
/// without a module this one needs is a configuration error).
template <class T>
T& RequireModule(SharedLogicBase::ISharedLogic& sharedLogic)
{
	T* found = sharedLogic.GetModule<T>();
	if (found == nullptr)
	{
		throw std::logic_error("Missing instance of type '" +
		                       std::string(platform::runtime::TypeId::Of<T>().CompilerName()) + "'!");
	}
	return *found;
}

} // namespace TavrikLib::SharedLogic::Modules
