/*
 * Turns descriptors into a stats controller and attaches a controller to a scene object.
 * Descriptors go one by one into a map, where a new id becomes a DefaultStat of the value's own
 * type and a repeated id is merged with the stat already there. The finished map then moves into
 * the controller, which owns the stats from there on.
 */
#include "match/combat/StatsManager.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/RuntimeErrors.h"

namespace Zarnok
{

using Kuv::Stats::DefaultStat;
using Kuv::Stats::Stat;
using Kuv::Stats::StatBase;
using Kuv::Stats::StatsController;

namespace
{

// Gives null unless both the stat and the value are of type T, so the caller can try one type
// after another. Raw values are summed: 10 followed by 5 makes a new stat of 15.
template <class T>
std::unique_ptr<StatBase> CombinedWith(const StatBase& existing, const std::variant<float, int, bool>& value)
{
	const auto* stat = dynamic_cast<const Stat<T>*>(&existing);
	const T* added = std::get_if<T>(&value);
	if (stat == nullptr || added == nullptr)
	{
		return nullptr;
	}
	return std::make_unique<DefaultStat<T>>(existing.Id, stat->RawValue() + *added);
}

} // namespace

std::unique_ptr<StatsController> StatsManager::CreateStatsController(std::span<const ConfigStatData> descriptors) const
{
	StatsController::StatsMap stats;
	for (const ConfigStatData& descriptor : descriptors)
	{
		AppendDescriptorStat(stats, descriptor);
	}
	return std::make_unique<StatsController>(std::move(stats));
}

MonoStatsController& StatsManager::CreateMonoStatsController(std::unique_ptr<StatsController> stats,
                                                             platform::core::Transform& holder) const
{
	MonoStatsController& component = holder.Object().AddComponent<MonoStatsController>();
	component.Initialize(std::move(stats));
	return component;
}

void StatsManager::AppendDescriptorStat(StatsController::StatsMap& stats, const ConfigStatData& descriptor)
{
	std::unique_ptr<StatBase>* existing = stats.Find(descriptor.Id);
	if (existing == nullptr)
	{
		std::visit([&](auto value)
		           { stats.Add(descriptor.Id, std::make_unique<DefaultStat<decltype(value)>>(descriptor.Id, value)); },
		           descriptor.Value);
		return;
	}
	std::unique_ptr<StatBase> combined = CombinedWith<float>(**existing, descriptor.Value);
	if (combined == nullptr)
	{
		combined = CombinedWith<int>(**existing, descriptor.Value);
	}
	// Two bools, or a float paired with an int, match neither attempt and end up here.
	if (combined == nullptr)
	{
		throw platform::runtime::NotImplementedError();
	}
	*existing = std::move(combined);
}

} // namespace Zarnok
