#pragma once

#include "backend/protocol/SubResponses.h"
#include "platform/runtime/OrderedMap.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <filesystem>
#include <string>
#include <vector>

namespace TavrikLib::SharedLogic
{

/// JSON text of definitions pages by page name.
using DefinitionPages = platform::runtime::OrderedMap<std::string, std::string>;

/// Builds catalogues from definitions pages. Every build goes into a fresh catalogue that is handed out only when
/// every page parsed, every dictionary was rebuilt and every row validated, so a bad page never leaves a
/// half-filled table behind.
class DefinitionsUtils
{
public:
	/// A copy of `base` whose tables named in `pages` are replaced by the pages' rows (a table whose page is
	/// absent keeps the rows of `base`, with the message "Can't find page: attr.PageName <name>"), after-load
	/// applied and validated. Throws DefinitionsError naming the page (and row) that failed.
	static Zarnok::Definitions Build(const Zarnok::Definitions& base, const DefinitionPages& pages);

	/// Replaces the tables of `defs` from the pushed set (a later page of the same name wins) with
	/// Definitions::ReplaceWith, so the object everyone resolved stays the one to read. Throws DefinitionsError for
	/// a set with fewer texts than names or any page that fails; `defs` is then unchanged.
	static void UpdateDefinitions(const S::DefsData& defData, Zarnok::Definitions& defs);

	/// The field names, in field order, of the tables whose rows differ between the two catalogues when both are
	/// written as indented JSON.
	static std::vector<std::string> DifferentTables(const Zarnok::Definitions& client,
	                                                const Zarnok::Definitions& server);

	/// The catalogue of the page files "<PageName>.json" in `folder`. Throws DefinitionsError naming the file for
	/// a missing or unreadable page and naming the page and row for a page that fails.
	static Zarnok::Definitions LoadFolder(const std::filesystem::path& folder);
};

} // namespace TavrikLib::SharedLogic
