#pragma once

#include "match/combat/Stat.h"
#include "match/combat/StatBase.h"
#include "platform/runtime/OrderedMap.h"
#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeId.h"
#include "shell/core/ReactiveProperty.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Kuv::Stats
{

namespace detail
{
/// "stat {id} type of value is {stat}, requested type was {requested}" with full type names.
std::string StatTypeMismatchMessage(uint8_t id, platform::runtime::TypeId stat, platform::runtime::TypeId requested);
/// "stat {id} of type {requested}".
std::string MissingStatMessage(uint8_t id, platform::runtime::TypeId requested);
} // namespace detail

/// The stats of one object (unit, firearm, melee weapon) by one-byte id, and its child controllers: a buff added to
/// or removed from a stat goes to the same stat of every child too, depth first. Children are borrowed; a
/// controller leaves its parents and children when destroyed, so neither side keeps a dangling pointer.
/// [Limit: the child relation has no cycles] Main thread only.
class StatsController
{
public:
	using StatsMap = platform::runtime::OrderedMap<uint8_t, std::unique_ptr<StatBase>>;

	/// Owns stats (never adds or removes entries) and makes itself their Context.
	explicit StatsController(StatsMap stats);
	~StatsController();
	StatsController(const StatsController&) = delete;
	StatsController& operator=(const StatsController&) = delete;

	/// Adds child at the end of the children; false for null or a child already there.
	bool AddChild(StatsController* child);
	/// AddChild for each, in order.
	void AddChildren(std::span<StatsController* const> children);
	/// True when child was a child and is removed.
	bool RemoveChild(StatsController* child);
	const std::vector<StatsController*>& Children() const { return childStats; }

	/// Whether this controller's own stats have id (children are not asked).
	bool StatExists(uint8_t id) const { return statsMap.Contains(id); }
	/// The own stat id (its buff list, its display text); nullptr when absent.
	const StatBase* FindStat(uint8_t id) const
	{
		const std::unique_ptr<StatBase>* stat = statsMap.Find(id);
		return stat != nullptr ? stat->get() : nullptr;
	}
	/// The class of the stat id: this controller's own, else the first found among the children depth first; an
	/// invalid id when nobody has it.
	platform::runtime::TypeId GetStatType(uint8_t id) const;

	/// Adds buff to stat id here and in the whole subtree. The subtree is checked first and nothing changes when
	/// a controller lacks the id (D::AssertionFailedException, empty message) or a stat cannot take the buff's
	/// kind (std::invalid_argument, see StatBase::CheckBuff). A null buff fails the assertion.
	void AddBuffToStat(uint8_t id, const std::shared_ptr<BuffBase>& buff);
	/// Removes buff from stat id here and in the whole subtree; a controller lacking the id fails the assertion
	/// before anything changes; so does a null buff.
	void RemoveBuffFromStat(uint8_t id, const std::shared_ptr<BuffBase>& buff);

	/// The published value of stat id. Throws KeyNotFoundError when absent, InvalidCastError for another T.
	template <class T>
	T GetStatValue(uint8_t id) const
	{
		return GetStat<T>(id).BuffedValue();
	}
	/// The raw value of stat id; errors as GetStatValue.
	template <class T>
	T GetStatRawValue(uint8_t id) const
	{
		return GetStat<T>(id).RawValue();
	}
	/// The published value of stat id, for subscribers; errors as GetStatValue.
	template <class T>
	Utils::Reactive::IReadonlyReactiveProperty<T>& GetStatReactiveValue(uint8_t id) const
	{
		return GetStat<T>(id).ReactiveBuffedValue();
	}
	/// A fresh fold of stat id aggregating only the buff values predicate accepts; publishes nothing. Errors as
	/// GetStatValue.
	template <class T>
	T GetFilteredStatValue(uint8_t id, const BuffPredicate& predicate) const
	{
		return GetStat<T>(id).GetBuffedValue(predicate);
	}
	/// The published value, or none when id is absent. Throws std::invalid_argument ("stat {0} type of value is
	/// {1}, requested type was {2}") for a stat of another value type.
	template <class T>
	std::optional<T> TryGetStatValue(uint8_t id) const
	{
		const Stat<T>* stat = FindTypedStat<T>(id);
		return stat != nullptr ? std::optional<T>(stat->BuffedValue()) : std::nullopt;
	}
	/// The raw value, or none when id is absent; errors as TryGetStatValue.
	template <class T>
	std::optional<T> TryGetStatRawValue(uint8_t id) const
	{
		const Stat<T>* stat = FindTypedStat<T>(id);
		return stat != nullptr ? std::optional<T>(stat->RawValue()) : std::nullopt;
	}
	/// Replaces the raw value of stat id (its buffs stay) and publishes the fold. Throws KeyNotFoundError
	/// ("stat {0} of type {1}") when absent and std::invalid_argument as TryGetStatValue for another value type.
	template <class T>
	void SetStatForce(uint8_t id, T value)
	{
		if (FindTypedStat<T>(id) == nullptr)
		{
			throw platform::runtime::KeyNotFoundError(
				detail::MissingStatMessage(id, platform::runtime::TypeId::Of<Stat<T>>()));
		}
		statsMap.At(id)->UpdateValue(DefaultStat<T>(id, value));
	}
	/// For each stat of updated, in its order, that this controller has with exactly the same class: takes its raw
	/// value (StatBase::UpdateValue).
	void Update(const StatsController& updated);

	/// GetStatValue<T>(id) of each direct child having the stat, in child order, then of this controller when it
	/// has it.
	template <class T>
	std::vector<T> GetStatValuesInChildren(uint8_t id) const
	{
		return GetCustomStatValuesInChildren<T>([id](const StatsController& stats) { return stats.StatExists(id); },
		                                        [id](const StatsController& stats)
		                                        { return stats.GetStatValue<T>(id); });
	}
	/// selector(controller) of each direct child, then of this controller, that predicate(controller) accepts.
	template <class T, class Predicate, class Selector>
	std::vector<T> GetCustomStatValuesInChildren(Predicate predicate, Selector selector) const
	{
		std::vector<T> values;
		auto visit = [&](const StatsController& stats)
		{
			if (predicate(stats))
			{
				values.push_back(selector(stats));
			}
		};
		for (const StatsController* child : childStats)
		{
			visit(*child);
		}
		visit(*this);
		return values;
	}

private:
	template <class T>
	const Stat<T>& GetStat(uint8_t id) const
	{
		const auto* stat = dynamic_cast<const Stat<T>*>(statsMap.At(id).get());
		if (stat == nullptr)
		{
			throw platform::runtime::InvalidCastError();
		}
		return *stat;
	}
	// nullptr when absent; std::invalid_argument for another value type.
	template <class T>
	const Stat<T>* FindTypedStat(uint8_t id) const
	{
		const std::unique_ptr<StatBase>* found = statsMap.Find(id);
		if (found == nullptr)
		{
			return nullptr;
		}
		const auto* stat = dynamic_cast<const Stat<T>*>(found->get());
		if (stat == nullptr)
		{
			throw std::invalid_argument(
				detail::StatTypeMismatchMessage(id, (*found)->Type(), platform::runtime::TypeId::Of<Stat<T>>()));
		}
		return stat;
	}
	// Asserts that every controller of the subtree has id and, with a buff, that each such stat takes it.
	void CheckSubtree(uint8_t id, const BuffBase* buff) const;
	template <class F>
	void ForEachSubtreeStat(uint8_t id, F&& apply)
	{
		apply(*statsMap.At(id));
		for (StatsController* child : childStats)
		{
			child->ForEachSubtreeStat(id, apply);
		}
	}

	StatsMap statsMap;
	std::vector<StatsController*> childStats;
	std::vector<StatsController*> parents;
};

} // namespace Kuv::Stats
