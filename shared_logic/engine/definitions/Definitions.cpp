/*
 * Makes freshly read lists searchable, and replaces or copies a catalogue while keeping row
 * pointers valid. Fill the lists, then run OnAfterDeserialize, then look rows up.
 */
#include "shared_logic/engine/definitions/Definitions.h"

namespace Zarnok
{

void Definitions::OnAfterDeserialize()
{
	CommonSettings.OnAfterDeserialize(CommonSettingsDefs);
	ForEachTable(
		[](auto table)
		{
			// Rows such as CurrencyDef have no Id, so this body must not be compiled for them.
			if constexpr (decltype(table)::HasDictionary)
			{
				table.Dictionary->Clear();
				for (std::size_t index = 0; index < table.Rows.size(); ++index)
				{
					// A reference, so &row points into the list; growing the list later would
					// invalidate the dictionary.
					const auto& row = table.Rows[index];
					const std::string where =
						"page '" + std::string(table.PageName) + "', row " + std::to_string(index) + ": ";
					if (row.Id.empty())
					{
						throw DefinitionsError(where + "the row has no Id");
					}
					if (!table.Dictionary->TryAdd(row.Id, &row))
					{
						throw DefinitionsError(where + "duplicate Id '" + row.Id + "'");
					}
				}
			}
		});
}

void Definitions::ReplaceWith(Definitions&& next)
{
	// Taken out first, so the retired snapshot doesn't nest the older ones.
	std::vector<std::shared_ptr<const Definitions>> retired = std::move(retiredTables);
	retired.push_back(std::make_shared<const Definitions>(std::move(*this)));
	*this = std::move(next);
	// The assignment above overwrote this member with that of `next`.
	retiredTables = std::move(retired);
}

Definitions Definitions::CloneTables(const Definitions& source)
{
	Definitions copy(source);
	copy.retiredTables.clear();
	copy.CommonSettings = {};
	copy.ForEachTable(
		[](auto table)
		{
			if constexpr (decltype(table)::HasDictionary)
			{
				// The copied entries still point at the rows of `source`.
				table.Dictionary->Clear();
			}
		});
	return copy;
}

} // namespace Zarnok
