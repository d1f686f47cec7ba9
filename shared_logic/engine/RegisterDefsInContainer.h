#pragma once

#include "shell/core/Container.h"

#include <memory>
#include <string>
#include <type_traits>

namespace TavrikLib::SharedLogicBase
{

/// Registers the tables of a definitions catalogue in `container` as fixed instances: each table's list under its
/// type (no name) and again under its page name, each dictionary under its type, and the common settings. A later
/// table of the same type replaces an earlier one under the unnamed key. What the container hands out shares
/// ownership of `definitions` and sees the tables the catalogue holds at the time of the resolve (a pushed set
/// replaces them in place).
template <class TDefs>
void RegisterDefsInContainer(const std::shared_ptr<TDefs>& definitions, DependencyInjectionCore::Container& container)
{
	definitions->ForEachTable(
		[&](auto table)
		{
			using List = std::remove_reference_t<decltype(table.Rows)>;
			const std::shared_ptr<List> rows(definitions, &table.Rows);
			container.RegisterInstance<List>(rows);
			container.RegisterInstance<List>(rows, std::string(table.PageName));
			if constexpr (decltype(table)::HasDictionary)
			{
				using Dict = std::remove_pointer_t<decltype(table.Dictionary)>;
				container.RegisterInstance<Dict>(std::shared_ptr<Dict>(definitions, table.Dictionary));
			}
		});
	using Settings = std::remove_reference_t<decltype(definitions->CommonSettings)>;
	container.RegisterInstance<Settings>(std::shared_ptr<Settings>(definitions, &definitions->CommonSettings));
}

} // namespace TavrikLib::SharedLogicBase
