#pragma once

#include "shared_logic/engine/ModulesMap.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <optional>

namespace TavrikLib::SharedLogic::Modules
{

/// The state of a module made of sub-modules. Wire: 91 [ModulesDict] (sub-module name -> serialised state).
/// Empty when new; null after reading an array without element 0.
struct CompositeModuleState
{
	std::optional<S::ModulesMap> ModulesDict = S::ModulesMap{};
};
ZARNOK_WIRE_RECORD(CompositeModuleState, ZARNOK_WIRE_KEY(0, ModulesDict));

/// The state of a module without data. Wire: 90; reads any array, skipping its elements.
struct EmptyState
{
};
ZARNOK_WIRE_RECORD(EmptyState);

} // namespace TavrikLib::SharedLogic::Modules
