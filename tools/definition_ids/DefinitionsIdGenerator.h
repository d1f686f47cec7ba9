#pragma once

#include "shared_logic/engine/definitions/Definitions.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Zarnok
{

/// Writes the source of the id tables (DefinitionsIds): one nested group per chosen catalogue collection, holding
/// the ids of that collection's rows in catalogue order, so that code can name ids without typing them.
class DefinitionsIdGenerator
{
public:
	/// The namespace of the generated code.
	std::string Namespace = "Zarnok";
	/// The catalogue collections to generate, by field name ("ItemDefs").
	std::vector<std::string> Types;

	/// The field names of every list of the catalogue, in declaration order: the names Types may hold.
	static std::vector<std::string> CollecionsNamesGetter(const Definitions& definitions);

	/// The header text of the id tables of Types over definitions. Throws std::invalid_argument for an unknown
	/// collection, a collection whose rows have no Id, or an id that cannot stand in a string literal (a quote, a
	/// backslash or a control character).
	std::string Generate(const Definitions& definitions) const;
};

} // namespace Zarnok
