#include "match/combat/BuffHandlers.h"

#include "match/combat/BuffValues.h"
#include "shared_logic/engine/TavrikMathf.h"

#include <cmath>
#include <limits>

namespace Kuv::Stats
{

using platform::runtime::TypeId;

namespace
{

float NumberOf(const BuffValueOf<float>& buff) { return buff.Value; }
float MiddleOf(const BuffValueRange<float>& buff)
{
	return static_cast<float>((static_cast<double>(buff.StartValue) + buff.EndValue) / 2.0);
}

float AddSum(float statValue, float sum) { return statValue + sum; }
float ScaleBySum(float statValue, float sum) { return sum * statValue + statValue; }

int RoundHalfToEven(float value) { return TavrikLib::SharedLogicBase::TavrikMathf::RoundToInt(value); }

// Rounded in double; results outside the int range saturate instead of overflowing.
int RoundHalfAwayFromZero(float value)
{
	const double rounded = std::round(static_cast<double>(value));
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

} // namespace

AbsoluteBuffHandler::AbsoluteBuffHandler(StatsController* context, StatBase* statContext)
	: AggregatingBuffHandler(context, statContext, AbsolutePriority)
{
}
TypeId AbsoluteBuffHandler::Type() const { return TypeId::Of<AbsoluteBuffHandler>(); }
float AbsoluteBuffHandler::GetBuffedValue(float statValue, const BuffPredicate& predicate) const
{
	return AddSum(statValue, Sum(predicate, NumberOf));
}

PercentageBuffHandler::PercentageBuffHandler(StatsController* context, StatBase* statContext)
	: AggregatingBuffHandler(context, statContext, PercentagePriority)
{
}
TypeId PercentageBuffHandler::Type() const { return TypeId::Of<PercentageBuffHandler>(); }
float PercentageBuffHandler::GetBuffedValue(float statValue, const BuffPredicate& predicate) const
{
	return ScaleBySum(statValue, Sum(predicate, NumberOf));
}

TypeId ReplacingBuffHandler::Type() const { return TypeId::Of<ReplacingBuffHandler>(); }
float ReplacingBuffHandler::GetBuffedValue(float statValue, const BuffPredicate& /*predicate*/) const
{
	for (auto entry = StatContext->Buffs.rbegin(); entry != StatContext->Buffs.rend(); ++entry)
	{
		if (const auto* replacing = dynamic_cast<const ReplacingBuff*>(entry->get()))
		{
			return replacing->Value;
		}
	}
	return statValue;
}

IntAbsoluteBuffHandler::IntAbsoluteBuffHandler(StatsController* context, StatBase* statContext)
	: AggregatingBuffHandler(context, statContext, AbsolutePriority)
{
}
TypeId IntAbsoluteBuffHandler::Type() const { return TypeId::Of<IntAbsoluteBuffHandler>(); }
int IntAbsoluteBuffHandler::GetBuffedValue(int statValue, const BuffPredicate& predicate) const
{
	return RoundHalfToEven(AddSum(static_cast<float>(statValue), Sum(predicate, NumberOf)));
}

IntPercentageBuffHandler::IntPercentageBuffHandler(StatsController* context, StatBase* statContext)
	: AggregatingBuffHandler(context, statContext, PercentagePriority)
{
}
TypeId IntPercentageBuffHandler::Type() const { return TypeId::Of<IntPercentageBuffHandler>(); }
int IntPercentageBuffHandler::GetBuffedValue(int statValue, const BuffPredicate& predicate) const
{
	return RoundHalfAwayFromZero(ScaleBySum(static_cast<float>(statValue), Sum(predicate, NumberOf)));
}

AbsoluteBuffRangeHandler::AbsoluteBuffRangeHandler(StatsController* context, StatBase* statContext)
	: AggregatingBuffHandler(context, statContext, AbsolutePriority)
{
}
TypeId AbsoluteBuffRangeHandler::Type() const { return TypeId::Of<AbsoluteBuffRangeHandler>(); }
float AbsoluteBuffRangeHandler::GetBuffedValue(float statValue, const BuffPredicate& predicate) const
{
	return AddSum(statValue, Sum(predicate, MiddleOf));
}

PercentageBuffRangeHandler::PercentageBuffRangeHandler(StatsController* context, StatBase* statContext)
	: AggregatingBuffHandler(context, statContext, PercentagePriority)
{
}
TypeId PercentageBuffRangeHandler::Type() const { return TypeId::Of<PercentageBuffRangeHandler>(); }
float PercentageBuffRangeHandler::GetBuffedValue(float statValue, const BuffPredicate& predicate) const
{
	return ScaleBySum(statValue, Sum(predicate, MiddleOf));
}

IntAbsoluteBuffRangeHandler::IntAbsoluteBuffRangeHandler(StatsController* context, StatBase* statContext)
	: AggregatingBuffHandler(context, statContext, AbsolutePriority)
{
}
TypeId IntAbsoluteBuffRangeHandler::Type() const { return TypeId::Of<IntAbsoluteBuffRangeHandler>(); }
int IntAbsoluteBuffRangeHandler::GetBuffedValue(int statValue, const BuffPredicate& predicate) const
{
	return RoundHalfToEven(AddSum(static_cast<float>(statValue), Sum(predicate, MiddleOf)));
}

IntPercentageBuffRangeHandler::IntPercentageBuffRangeHandler(StatsController* context, StatBase* statContext)
	: AggregatingBuffHandler(context, statContext, PercentagePriority)
{
}
TypeId IntPercentageBuffRangeHandler::Type() const { return TypeId::Of<IntPercentageBuffRangeHandler>(); }
int IntPercentageBuffRangeHandler::GetBuffedValue(int statValue, const BuffPredicate& predicate) const
{
	return RoundHalfAwayFromZero(ScaleBySum(static_cast<float>(statValue), Sum(predicate, MiddleOf)));
}

} // namespace Kuv::Stats
