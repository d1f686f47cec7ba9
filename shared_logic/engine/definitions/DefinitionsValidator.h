#pragma once

#include "shared_logic/engine/definitions/Definitions.h"

#include <string>
#include <vector>

namespace TavrikLib::SharedLogic
{

/// The cross-table problems of a catalogue whose dictionaries are built: references to items, products, units,
/// maps, ranks, offers, lootables, buffs and recipes that do not exist, and inverted ranges. Each text names the
/// page, the row index and the row. Empty when the catalogue is consistent.
std::vector<std::string> FindDefinitionProblems(const Zarnok::Definitions& defs);

/// Throws Zarnok::DefinitionsError listing every problem of FindDefinitionProblems; returns when there is none.
void ValidateDefinitions(const Zarnok::Definitions& defs);

} // namespace TavrikLib::SharedLogic
