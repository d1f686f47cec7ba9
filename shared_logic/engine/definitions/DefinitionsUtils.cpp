/*
 * Turns page texts into complete catalogues, either on top of an existing one or from a folder of
 * files. Both paths collect the texts by page name and go through Build, which copies the base,
 * replaces tables, rebuilds the derived data and validates. The caller's catalogue is touched
 * last, when nothing is left that could reject the set. A separate comparison reports which tables
 * differ between two catalogues.
 */
#include "shared_logic/engine/definitions/DefinitionsUtils.h"

#include "platform/core/Log.h"
#include "platform/runtime/Files.h"
#include "shared_logic/engine/definitions/DefinitionsValidator.h"
#include "shared_logic/modules/records/DefsParser.h"
#include "shared_logic/modules/records/JsonFormatter.h"

#include <vector>

namespace TavrikLib::SharedLogic
{
namespace
{
/// Replaces the tables of `target` whose page is in `pages`; logs the pages that are missing.
void ApplyPages(const DefinitionPages& pages, Zarnok::Definitions& target)
{
	target.ForEachTable(
		[&pages](auto table)
		{
			const std::string* json = pages.Find(std::string(table.PageName));
			if (json == nullptr)
			{
				platform::core::Log::Info("Can't find page: attr.PageName " + std::string(table.PageName));
				return;
			}
			// Rows are parsed into a local vector and moved over after the whole page succeeded,
			// so a parse error cannot leave a partly filled table.
			std::vector<typename decltype(table)::Row> rows;
			try
			{
				ServerShared::DefsParser::PopulateObject(*json, rows);
			}
			catch (const std::exception& error)
			{
				throw Zarnok::DefinitionsError("page '" + std::string(table.PageName) + "', " + error.what());
			}
			table.Rows = std::move(rows);
		});
}
} // namespace

Zarnok::Definitions DefinitionsUtils::Build(const Zarnok::Definitions& base, const DefinitionPages& pages)
{
	Zarnok::Definitions candidate = Zarnok::Definitions::CloneTables(base);
	ApplyPages(pages, candidate);
	// Must run between filling and validating, because the validator looks ids up in the
	// dictionaries and these have to match the new rows.
	candidate.OnAfterDeserialize();
	ValidateDefinitions(candidate);
	return candidate;
}

void DefinitionsUtils::UpdateDefinitions(const S::DefsData& defData, Zarnok::Definitions& defs)
{
	const std::vector<std::string> noTexts;
	const std::vector<std::string>& names = defData.PageName ? *defData.PageName : noTexts;
	const std::vector<std::string>& texts = defData.Json ? *defData.Json : noTexts;
	// Surplus texts are ignored, since the loop below runs over the names: 2 names with 3 texts
	// use the first two, while 3 names with 2 texts throw.
	if (texts.size() < names.size())
	{
		throw Zarnok::DefinitionsError("pushed definitions name " + std::to_string(names.size()) + " pages but carry " +
		                               std::to_string(texts.size()) + " texts");
	}
	DefinitionPages pages;
	for (std::size_t i = 0; i < names.size(); ++i)
	{
		pages.Set(names[i], texts[i]);
	}
	// Build runs to its end before ReplaceWith is entered, so an exception from it leaves defs as
	// it was.
	defs.ReplaceWith(Build(defs, pages));
}

std::vector<std::string> DefinitionsUtils::DifferentTables(const Zarnok::Definitions& client,
                                                           const Zarnok::Definitions& server)
{
	const auto rowsJson = [](const auto& rows)
	{
		Wire::JsonDocument document;
		Wire::JsonFormatter<std::remove_cvref_t<decltype(rows)>>::Write(document.Root(), rows);
		return document.DumpIndented();
	};
	std::vector<std::string> clientTexts;
	client.ForEachTable([&](const auto& table) { clientTexts.push_back(rowsJson(table.Rows)); });
	std::vector<std::string> different;
	std::size_t index = 0;
	server.ForEachTable(
		[&](const auto& table)
		{
			// Tables are paired by position, which relies on ForEachTable visiting both catalogues
			// in the same order. The texts are compared whole, so the same rows in another order
			// count as a difference.
			if (rowsJson(table.Rows) != clientTexts[index++])
			{
				different.emplace_back(table.FieldName);
			}
		});
	return different;
}

Zarnok::Definitions DefinitionsUtils::LoadFolder(const std::filesystem::path& folder)
{
	DefinitionPages pages;
	Zarnok::Definitions empty;
	empty.ForEachTable(
		[&](auto table)
		{
			const std::string page(table.PageName);
			// Tables can share a page name; the file is then read once and its text serves them
			// all.
			if (pages.Contains(page))
			{
				return;
			}
			const std::filesystem::path file = folder / (page + ".json");
			std::optional<std::string> text = platform::runtime::ReadAllText(file);
			if (!text)
			{
				throw Zarnok::DefinitionsError("cannot read definitions page file " + file.string());
			}
			pages.Add(page, std::move(*text));
		});
	return Build(empty, pages);
}

} // namespace TavrikLib::SharedLogic
