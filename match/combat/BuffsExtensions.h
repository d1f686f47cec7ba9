#pragma once

#include "match/combat/BuffBase.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <memory>

namespace Zarnok
{

struct PassiveBuffDef;

/// Buff values from design data.
struct BuffsExtensions
{
	/// GetBuffByType(def.BuffValueType, def.Value).
	static std::shared_ptr<Kuv::Stats::BuffValue> GetBuff(const PassiveBuffDef& def);
	/// A new buff value of the class of kind type with value; nullptr for the range kinds and None, which design
	/// data cannot give a single number for.
	static std::shared_ptr<Kuv::Stats::BuffValue> GetBuffByType(BuffValueType type, float value);
};

} // namespace Zarnok
