#pragma once

#include "shared_logic/engine/SharedLogicEngine.h"

#include <utility>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

namespace detail
{
/// Holds the definitions so that they exist before the engine base creates the modules that read them.
template <class T>
struct DefinitionsHolder
{
	T Held;
};
} // namespace detail

/// The engine bound to a definitions catalogue T. The catalogue (and its CommonSettings member, when it has one) is
/// offered to the modules as a service: SharedLogic().GetModule<T>() inside a module constructor already finds it.
template <class T>
class SharedLogicDefault : private detail::DefinitionsHolder<T>, public SharedLogicEngine
{
public:
	/// Throws what SharedLogicEngine's constructor throws.
	SharedLogicDefault(S::UserProfile state, T defs, std::span<const ModuleType> moduleCandidates,
	                   const CommandTable& commandTable, EngineOptions engineOptions)
		: detail::DefinitionsHolder<T>{std::move(defs)}
		, SharedLogicEngine(std::move(state), moduleCandidates, commandTable, engineOptions, ServicesOf(this->Held))
	{
	}

	/// The definitions catalogue.
	const T& Defs() const { return detail::DefinitionsHolder<T>::Held; }

private:
	/// The catalogue, and its settings object when it has one (a member named CommonSettings).
	static std::vector<EngineService> ServicesOf(T& defs)
	{
		std::vector<EngineService> services{{platform::runtime::TypeId::Of<T>(), &defs}};
		if constexpr (requires { defs.CommonSettings; })
		{
			services.push_back({platform::runtime::TypeId::Of<decltype(defs.CommonSettings)>(), &defs.CommonSettings});
		}
		return services;
	}
};

} // namespace TavrikLib::SharedLogicBase
