/*
 * Holds the replacing fold and the two rounding rules that the sum handlers apply to int stats.
 */
#include "match/combat/BuffHandlers.h"

#include "match/combat/BuffValues.h"
#include "shared_logic/engine/TavrikMathf.h"

#include <cmath>
#include <limits>

namespace Kuv::Stats
{

float ReplacingBuffHandler::GetBuffedValue(float statValue, const BuffPredicate& /*predicate*/) const
{
	// Searched from the back, so with replacing buffs 5 and 8 appended in that order the result is
	// 8. StatContext must be set.
	for (auto entry = StatContext->Buffs.rbegin(); entry != StatContext->Buffs.rend(); ++entry)
	{
		if (const auto* replacing = dynamic_cast<const ReplacingBuff*>(entry->get()))
		{
			return replacing->Value;
		}
	}
	return statValue;
}

namespace detail
{

int RoundHalfToEven(float value)
{
	return TavrikLib::SharedLogicBase::TavrikMathf::RoundToInt(value);
}

int RoundHalfAwayFromZero(float value)
{
	const double rounded = std::round(static_cast<double>(value));
	// NaN would pass both range checks below, and converting it to int is undefined, so it is
	// caught first.
	if (std::isnan(rounded))
	{
		return 0;
	}
	if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
	{
		return std::numeric_limits<int>::max();
	}
	if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
	{
		return std::numeric_limits<int>::min();
	}
	return static_cast<int>(rounded);
}

} // namespace detail

} // namespace Kuv::Stats
