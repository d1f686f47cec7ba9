/*
 * Builds the text of a C++ header in memory from a walk over the catalogue's tables. Generate goes
 * through Types in order, has CollectionIds pick out the ids of the table with that name, and
 * passes each id through Literal before it enters the text. A name or id that cannot be used
 * throws std::invalid_argument, so the caller gets the whole text or none.
 */
#include "tools/definition_ids/DefinitionsIdGenerator.h"

#include <algorithm>
#include <concepts>
#include <optional>
#include <type_traits>

namespace Zarnok
{
namespace
{

template <class Row>
concept HasId = requires(const Row& row)
{
	{
		row.Id
		} -> std::convertible_to<std::string>;
};

/// The ids of the named collection's rows; std::nullopt when no collection has that name.
std::optional<std::vector<std::string>> CollectionIds(const Definitions& definitions, const std::string& name)
{
	std::optional<std::vector<std::string>> ids;
	definitions.ForEachTable(
		[&](const auto& table)
		{
			using Row = typename std::remove_cvref_t<decltype(table)>::Row;
			// Once ids is set, later tables are passed over, so the first table of that name wins.
			if (ids || table.FieldName != name)
			{
				return;
			}
			// The lambda is instantiated for every table type, so the compile-time test keeps
			// row.Id from being compiled for rows without one. The throw is reached only when such
			// a table is asked for by name.
			if constexpr (HasId<Row>)
			{
				// Set before the loop, so that a table without rows gives an empty list while an
				// unknown name stays std::nullopt.
				ids.emplace();
				for (const Row& row : table.Rows)
				{
					ids->push_back(row.Id);
				}
			}
			else
			{
				throw std::invalid_argument("the rows of " + name + " have no Id");
			}
		});
	return ids;
}

std::string Literal(const std::string& id)
{
	// Without the cast, a signed char of a UTF-8 sequence such as 0xC3 would be negative and count
	// as a control character; as 195 it passes.
	const bool plain = std::none_of(
		id.begin(), id.end(), [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
	if (!plain)
	{
		throw std::invalid_argument("the id '" + id + "' cannot be written as a string literal");
	}
	return "\"" + id + "\"";
}

} // namespace

std::vector<std::string> DefinitionsIdGenerator::CollecionsNamesGetter(const Definitions& definitions)
{
	std::vector<std::string> names;
	definitions.ForEachTable([&](const auto& table) { names.emplace_back(table.FieldName); });
	return names;
}

std::string DefinitionsIdGenerator::Generate(const Definitions& definitions) const
{
	std::string text =
		"#pragma once\n\n#include <array>\n#include <string_view>\n\nnamespace " + Namespace +
		"\n{\n\n/// Generated tables of design-data ids, one group per catalogue collection, so that code "
		"can name ids without\n/// typing them. Nothing reads them at run time.\nstruct DefinitionsIds\n{\n";
	for (std::size_t index = 0; index < Types.size(); ++index)
	{
		const std::string& name = Types[index];
		const std::optional<std::vector<std::string>> ids = CollectionIds(definitions, name);
		if (!ids)
		{
			throw std::invalid_argument("the catalogue has no collection " + name);
		}
		// The array size comes from the same vector as the entries, so the two agree: three rows
		// give std::array<std::string_view, 3> and three lines.
		text += std::string(index > 0 ? "\n" : "") + "\t/// The ids of the catalogue's " + name +
		        " list, in the order of the design data.\n\tstruct " + name +
		        "\n\t{\n\t\tstatic constexpr std::array<std::string_view, " + std::to_string(ids->size()) +
		        "> Collection = {\n";
		for (const std::string& id : *ids)
		{
			text += "\t\t\t" + Literal(id) + ",\n";
		}
		text += "\t\t};\n\t};\n";
	}
	return text + "};\n\n} // namespace " + Namespace + "\n";
}

} // namespace Zarnok
