#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace TavrikLib::SharedLogicBase
{
class ISharedLogic;
}

namespace Zarnok::Tools
{

/// One public query method of a module: it reads the module's state and changes nothing.
struct ModuleQuery
{
	/// The module's name in the profile ("CurrencyModule").
	std::string Module;
	std::string Method;
	/// The parameters as "type name" joined by ", "; empty for none.
	std::string Parameters;
	/// The result as JSON. Throws std::invalid_argument for a wrong argument count or an argument that does not
	/// parse, and what the query itself throws (an unknown id, for example).
	std::function<std::string(TavrikLib::SharedLogicBase::ISharedLogic&, std::span<const std::string>)> Run;
};

/// Every module query the profile viewer offers, grouped by module in name order.
std::span<const ModuleQuery> ModuleQueries();

} // namespace Zarnok::Tools
