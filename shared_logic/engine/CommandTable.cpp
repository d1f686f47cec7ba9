/*
 * Sorts the rows by id once at construction, then finds them by binary search, which relies on
 * that order.
 */
#include "shared_logic/engine/CommandTable.h"

#include "libs/utils/D.h"

#include <algorithm>

namespace TavrikLib::SharedLogicBase
{

CommandTable::CommandTable(std::vector<CommandRow> commandRows) : rows(std::move(commandRows))
{
	std::sort(rows.begin(), rows.end(), [](const CommandRow& a, const CommandRow& b) { return a.Id < b.Id; });
	// Sorting put equal ids side by side, so comparing neighbours finds every duplicate.
	for (std::size_t index = 1; index < rows.size(); ++index)
	{
		D::Assert(rows[index - 1].Id != rows[index].Id,
		          "two command records share the id of " + std::string(rows[index].RecordName));
	}
}

const CommandRow* CommandTable::Find(int32_t id) const
{
	const auto found =
		std::lower_bound(rows.begin(), rows.end(), id, [](const CommandRow& row, int32_t key) { return row.Id < key; });
	// With ids 3 and 8, a search for 5 stops at 8, so the id must be compared again.
	return found != rows.end() && found->Id == id ? &*found : nullptr;
}

bool CommandTable::IsDevelopmentName(std::string_view recordName)
{
	return recordName.find("DEV") != std::string_view::npos || recordName.find("Debug") != std::string_view::npos;
}

} // namespace TavrikLib::SharedLogicBase
