#pragma once

#include "match/combat/BuffBase.h"
#include "match/combat/StatBase.h"

#include <type_traits>

namespace Kuv::Stats
{

class AbsoluteBuff;
class PercentageBuff;
class ReplacingBuff;
class IntAbsoluteBuff;
class IntPercentageBuff;
class AbsoluteBuffRange;
class PercentageBuffRange;
class IntAbsoluteBuffRange;
class IntPercentageBuffRange;

/// A handler that folds buff values into stats of value type T. A stat makes one per handler class through the
/// (context, stat) constructor and keeps it while a buff value needs it; the handler keeps both for life.
template <class T>
class BuffHandler : public BaseBuffHandler
{
public:
	using ValueType = T;

	BuffHandler(StatsController* context, StatBase* statContext)
	{
		Context = context;
		StatContext = statContext;
	}

	/// The running value statValue with this handler's buff values (those predicate accepts) folded in.
	virtual T GetBuffedValue(T statValue, const BuffPredicate& predicate) const = 0;
};

/// A handler over the entries of its stat's list that are TAggregated (or derive from it).
template <class T, class TAggregated>
class AggregatingBuffHandler : public BuffHandler<T>
{
public:
	int Priority() const override { return priority; }

protected:
	AggregatingBuffHandler(StatsController* context, StatBase* statContext, int handlerPriority)
		: BuffHandler<T>(context, statContext)
		, priority(handlerPriority)
	{
	}

	/// Calls visit(value) for each TAggregated of the stat's list that predicate accepts, in list order.
	template <class F>
	void ForEachAggregated(const BuffPredicate& predicate, F&& visit) const
	{
		for (const std::shared_ptr<BuffBase>& entry : this->StatContext->Buffs)
		{
			const auto* value = dynamic_cast<const TAggregated*>(entry.get());
			if (value != nullptr && (!predicate || predicate(*value)))
			{
				visit(*value);
			}
		}
	}

	/// The sum of numberOf(value) over the values ForEachAggregated visits, accumulated in double, narrowed once.
	template <class NumberOf>
	float Sum(const BuffPredicate& predicate, NumberOf numberOf) const
	{
		double sum = 0.0;
		ForEachAggregated(predicate, [&sum, &numberOf](const TAggregated& value) { sum += numberOf(value); });
		return static_cast<float>(sum);
	}

private:
	int priority;
};

/// Priorities of the handler classes: additions, then percentages, then replacement.
inline constexpr int AbsolutePriority = 50;
inline constexpr int PercentagePriority = 51;
inline constexpr int ReplacingPriority = 100;

/// How a sum handler folds the sum S of its values into the running value v: Add gives v + S, Scale S × v + v
/// (percentages are fractions, 0.25 is +25 %, and add up before they multiply). Int stats compute in float and
/// round: Add with halves to even (12.5 gives 12, 13.5 gives 14), Scale with halves away from zero (7.5 gives 8,
/// -7.5 gives -8).
enum class FoldRule
{
	Add,
	Scale,
};

namespace detail
{
int RoundHalfToEven(float value);
/// Rounded in double; results outside the int range saturate.
int RoundHalfAwayFromZero(float value);
} // namespace detail

/// The number a buff value brings to a sum: its value, or the middle of its range.
inline float NumberOf(const BuffValueOf<float>& buff)
{
	return buff.Value;
}
inline float NumberOf(const BuffValueRange<float>& buff)
{
	return static_cast<float>((static_cast<double>(buff.StartValue) + buff.EndValue) / 2.0);
}

/// A handler that folds the sum of its values' numbers by Rule, at the priority of its rule. Self is the handler
/// class (its identity).
template <class Self, class T, class TAggregated, FoldRule Rule>
class SumBuffHandler : public AggregatingBuffHandler<T, TAggregated>
{
public:
	SumBuffHandler(StatsController* context, StatBase* statContext)
		: AggregatingBuffHandler<T, TAggregated>(context, statContext,
	                                             Rule == FoldRule::Add ? AbsolutePriority : PercentagePriority)
	{
	}

	platform::runtime::TypeId Type() const override { return platform::runtime::TypeId::Of<Self>(); }

	T GetBuffedValue(T statValue, const BuffPredicate& predicate) const override
	{
		const float sum = this->Sum(predicate, [](const TAggregated& buff) { return NumberOf(buff); });
		const float value = static_cast<float>(statValue);
		const float folded = Rule == FoldRule::Add ? value + sum : sum * value + value;
		if constexpr (std::is_same_v<T, int>)
		{
			return Rule == FoldRule::Add ? detail::RoundHalfToEven(folded) : detail::RoundHalfAwayFromZero(folded);
		}
		else
		{
			return folded;
		}
	}
};

class AbsoluteBuffHandler final : public SumBuffHandler<AbsoluteBuffHandler, float, AbsoluteBuff, FoldRule::Add>
{
public:
	using SumBuffHandler::SumBuffHandler;
};

class PercentageBuffHandler final : public SumBuffHandler<PercentageBuffHandler, float, PercentageBuff, FoldRule::Scale>
{
public:
	using SumBuffHandler::SumBuffHandler;
};

class IntAbsoluteBuffHandler final : public SumBuffHandler<IntAbsoluteBuffHandler, int, IntAbsoluteBuff, FoldRule::Add>
{
public:
	using SumBuffHandler::SumBuffHandler;
};

class IntPercentageBuffHandler final
	: public SumBuffHandler<IntPercentageBuffHandler, int, IntPercentageBuff, FoldRule::Scale>
{
public:
	using SumBuffHandler::SumBuffHandler;
};

// Range handlers take the middle of each range as its number.
class AbsoluteBuffRangeHandler final
	: public SumBuffHandler<AbsoluteBuffRangeHandler, float, AbsoluteBuffRange, FoldRule::Add>
{
public:
	using SumBuffHandler::SumBuffHandler;
};

class PercentageBuffRangeHandler final
	: public SumBuffHandler<PercentageBuffRangeHandler, float, PercentageBuffRange, FoldRule::Scale>
{
public:
	using SumBuffHandler::SumBuffHandler;
};

class IntAbsoluteBuffRangeHandler final
	: public SumBuffHandler<IntAbsoluteBuffRangeHandler, int, IntAbsoluteBuffRange, FoldRule::Add>
{
public:
	using SumBuffHandler::SumBuffHandler;
};

class IntPercentageBuffRangeHandler final
	: public SumBuffHandler<IntPercentageBuffRangeHandler, int, IntPercentageBuffRange, FoldRule::Scale>
{
public:
	using SumBuffHandler::SumBuffHandler;
};

/// The value of the replacing buff appended last. Ignores the running value and the predicate; it exists only while
/// its stat holds a replacing buff.
class ReplacingBuffHandler final : public BuffHandler<float>
{
public:
	using BuffHandler<float>::BuffHandler;
	int Priority() const override { return ReplacingPriority; }
	platform::runtime::TypeId Type() const override { return platform::runtime::TypeId::Of<ReplacingBuffHandler>(); }
	float GetBuffedValue(float statValue, const BuffPredicate& predicate) const override;
};

} // namespace Kuv::Stats
