#pragma once

#include "platform/runtime/TypeId.h"

#include <string>

namespace TavrikLib::Utils
{

/// The names of a type as messages and resource paths spell them: the type registry's names when the type is
/// registered, otherwise derived from the compiler's spelling ("Zarnok::UI::Flow" gives "Flow" and
/// "Zarnok.UI.Flow").
struct TypeNames
{
	/// The name without namespace ("FlowController"); empty for an invalid id.
	static std::string Short(platform::runtime::TypeId type);
	/// The dotted, namespace-qualified name ("Zarnok.UI.FlowController"); empty for an invalid id.
	static std::string Full(platform::runtime::TypeId type);
};

} // namespace TavrikLib::Utils
