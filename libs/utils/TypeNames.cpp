/*
 * Gives a type's short or full name, asking the type registry first and falling back to editing
 * the compiler's spelling. The short form cuts off the leading namespaces, and the full form turns
 * each "::" into a dot.
 */
#include "libs/utils/TypeNames.h"

#include "platform/runtime/TypeRegistry.h"

#include <string_view>

namespace TavrikLib::Utils
{

namespace
{

// The position just past the last "::" outside template arguments, 0 when there is none.
std::size_t ShortNameStart(std::string_view spelled)
{
	// Counts open angle brackets so that a "::" inside an argument is ignored: "A::B<C::D>" gives
	// 3, leaving "B<C::D>".
	int depth = 0;
	std::size_t start = 0;
	for (std::size_t i = 0; i < spelled.size(); ++i)
	{
		const char c = spelled[i];
		if (c == '<')
		{
			++depth;
		}
		else if (c == '>')
		{
			--depth;
		}
		else if (depth == 0 && c == ':' && i + 1 < spelled.size() && spelled[i + 1] == ':')
		{
			start = i + 2;
			++i;
		}
	}
	return start;
}

} // namespace

std::string TypeNames::Short(platform::runtime::TypeId type)
{
	if (const platform::runtime::TypeInfo* info = platform::runtime::TypeRegistry::FindById(type))
	{
		return info->ShortName();
	}
	const std::string_view spelled = type.CompilerName();
	return std::string(spelled.substr(ShortNameStart(spelled)));
}

std::string TypeNames::Full(platform::runtime::TypeId type)
{
	if (const platform::runtime::TypeInfo* info = platform::runtime::TypeRegistry::FindById(type))
	{
		return info->FullName();
	}
	std::string dotted;
	const std::string_view spelled = type.CompilerName();
	// Brackets are not tracked here, so qualifiers in template arguments are dotted too:
	// "A::B<C::D>" becomes "A.B<C.D>".
	for (std::size_t i = 0; i < spelled.size(); ++i)
	{
		if (spelled[i] == ':' && i + 1 < spelled.size() && spelled[i + 1] == ':')
		{
			dotted += '.';
			++i;
		}
		else
		{
			dotted += spelled[i];
		}
	}
	return dotted;
}

} // namespace TavrikLib::Utils
