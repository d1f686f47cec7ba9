/*
 * Turns a buff kind and number from design data into a newly allocated buff value, which is not
 * yet attached to a stat.
 */
#include "match/combat/BuffsExtensions.h"

#include "match/combat/BuffValues.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

namespace Zarnok
{

std::shared_ptr<Kuv::Stats::BuffValue> BuffsExtensions::GetBuff(const PassiveBuffDef& def)
{
	return GetBuffByType(def.BuffValueType, def.Value);
}

std::shared_ptr<Kuv::Stats::BuffValue> BuffsExtensions::GetBuffByType(BuffValueType type, float value)
{
	switch (type)
	{
		case BuffValueType::NumericAbsolute:
			return std::make_shared<Kuv::Stats::AbsoluteBuff>(value);
		case BuffValueType::NumericPercentage:
			return std::make_shared<Kuv::Stats::PercentageBuff>(value);
		case BuffValueType::NumericReplacing:
			return std::make_shared<Kuv::Stats::ReplacingBuff>(value);
		case BuffValueType::IntNumericAbsolute:
			return std::make_shared<Kuv::Stats::IntAbsoluteBuff>(value);
		case BuffValueType::IntNumericPercentage:
			return std::make_shared<Kuv::Stats::IntPercentageBuff>(value);
		// These kinds fall out of the switch to the null return, which callers must check for.
		// They are listed instead of covered by a default so that a compiler can warn when a new
		// kind is not handled.
		case BuffValueType::NumericAbsoluteRange:
		case BuffValueType::NumericPercentageRange:
		case BuffValueType::None:
			break;
	}
	return nullptr;
}

} // namespace Zarnok
