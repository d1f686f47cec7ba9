#pragma once

#include "platform/runtime/TypeId.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

class ISharedLogicModule;
struct ModuleContext;

namespace detail
{
/// "A::B::Name" -> "Name".
constexpr std::string_view SimpleTypeName(std::string_view compilerName)
{
	const std::size_t colon = compilerName.rfind("::");
	return colon == std::string_view::npos ? compilerName : compilerName.substr(colon + 2);
}
} // namespace detail

/// The declaration of one module class: its names (taken from the C++ type, so they cannot drift), its direct
/// base module (when it derives from another module class) and its factory. A module list is a span of these.
struct ModuleType
{
	using Factory = std::unique_ptr<ISharedLogicModule> (*)(ModuleContext&);

	/// Simple type name: the module's key in the profile's module map ("CurrencyModule").
	std::string_view Name;
	/// Namespace and name joined by dots ("TavrikLib.SharedLogic.Modules.CurrencyModule").
	std::string FullName;
	platform::runtime::TypeId Id;
	/// The module class this one derives from directly; invalid when none.
	platform::runtime::TypeId DirectBase;
	/// Null for an abstract module class, which is never created (but still drops out as a base).
	Factory Create = nullptr;

	/// The declaration of module class M (constructed from a ModuleContext&), optionally naming its direct base
	/// module class.
	template <class M, class DirectBaseModule = void>
	static ModuleType Of()
	{
		const std::string_view compilerName = platform::runtime::TypeId::Of<M>().CompilerName();
		ModuleType type;
		type.Name = detail::SimpleTypeName(compilerName);
		type.FullName = DottedName(compilerName);
		type.Id = platform::runtime::TypeId::Of<M>();
		if constexpr (!std::is_void_v<DirectBaseModule>)
		{
			static_assert(std::is_base_of_v<DirectBaseModule, M>, "the base module must be a base of M");
			type.DirectBase = platform::runtime::TypeId::Of<DirectBaseModule>();
		}
		if constexpr (!std::is_abstract_v<M>)
		{
			type.Create = [](ModuleContext& context) -> std::unique_ptr<ISharedLogicModule>
			{ return std::make_unique<M>(context); };
		}
		return type;
	}

	/// "A::B::Name" -> "A.B.Name".
	static std::string DottedName(std::string_view compilerName);
};

/// The engine's module order: the concrete types sorted by simple name (stable), then every type dropped that is the
/// direct base of another type of the list.
std::vector<ModuleType> SerializableModules(std::span<const ModuleType> candidates);

} // namespace TavrikLib::SharedLogicBase
