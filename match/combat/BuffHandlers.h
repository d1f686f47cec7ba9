#pragma once

#include "match/combat/BuffBase.h"
#include "match/combat/StatBase.h"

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

/// v + S, S the sum of the absolute values.
class AbsoluteBuffHandler final : public AggregatingBuffHandler<float, AbsoluteBuff>
{
public:
	AbsoluteBuffHandler(StatsController* context, StatBase* statContext);
	platform::runtime::TypeId Type() const override;
	float GetBuffedValue(float statValue, const BuffPredicate& predicate) const override;
};

/// S × v + v: percentages (fractions, 0.25 is +25 %) add up before they multiply.
class PercentageBuffHandler final : public AggregatingBuffHandler<float, PercentageBuff>
{
public:
	PercentageBuffHandler(StatsController* context, StatBase* statContext);
	platform::runtime::TypeId Type() const override;
	float GetBuffedValue(float statValue, const BuffPredicate& predicate) const override;
};

/// The value of the replacing buff appended last. Ignores the running value and the predicate; it exists only while
/// its stat holds a replacing buff.
class ReplacingBuffHandler final : public BuffHandler<float>
{
public:
	using BuffHandler<float>::BuffHandler;
	int Priority() const override { return ReplacingPriority; }
	platform::runtime::TypeId Type() const override;
	float GetBuffedValue(float statValue, const BuffPredicate& predicate) const override;
};

/// S + v in float, rounded to the nearest integer with halves to even (12.5 gives 12, 13.5 gives 14).
class IntAbsoluteBuffHandler final : public AggregatingBuffHandler<int, IntAbsoluteBuff>
{
public:
	IntAbsoluteBuffHandler(StatsController* context, StatBase* statContext);
	platform::runtime::TypeId Type() const override;
	int GetBuffedValue(int statValue, const BuffPredicate& predicate) const override;
};

/// S × v + v in float, rounded to the nearest integer with halves away from zero (7.5 gives 8, -7.5 gives -8).
class IntPercentageBuffHandler final : public AggregatingBuffHandler<int, IntPercentageBuff>
{
public:
	IntPercentageBuffHandler(StatsController* context, StatBase* statContext);
	platform::runtime::TypeId Type() const override;
	int GetBuffedValue(int statValue, const BuffPredicate& predicate) const override;
};

/// Range handlers take the middle of each range, (StartValue + EndValue) / 2, as the number of the buff and fold it
/// by the rule of their single-number twin (the int ones round as those do).
class AbsoluteBuffRangeHandler final : public AggregatingBuffHandler<float, AbsoluteBuffRange>
{
public:
	AbsoluteBuffRangeHandler(StatsController* context, StatBase* statContext);
	platform::runtime::TypeId Type() const override;
	float GetBuffedValue(float statValue, const BuffPredicate& predicate) const override;
};

class PercentageBuffRangeHandler final : public AggregatingBuffHandler<float, PercentageBuffRange>
{
public:
	PercentageBuffRangeHandler(StatsController* context, StatBase* statContext);
	platform::runtime::TypeId Type() const override;
	float GetBuffedValue(float statValue, const BuffPredicate& predicate) const override;
};

class IntAbsoluteBuffRangeHandler final : public AggregatingBuffHandler<int, IntAbsoluteBuffRange>
{
public:
	IntAbsoluteBuffRangeHandler(StatsController* context, StatBase* statContext);
	platform::runtime::TypeId Type() const override;
	int GetBuffedValue(int statValue, const BuffPredicate& predicate) const override;
};

class IntPercentageBuffRangeHandler final : public AggregatingBuffHandler<int, IntPercentageBuffRange>
{
public:
	IntPercentageBuffRangeHandler(StatsController* context, StatBase* statContext);
	platform::runtime::TypeId Type() const override;
	int GetBuffedValue(int statValue, const BuffPredicate& predicate) const override;
};

} // namespace Kuv::Stats
