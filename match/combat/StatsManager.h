#pragma once

#include "match/combat/ConfigStats.h"
#include "match/combat/MonoStatsController.h"
#include "match/combat/StatsController.h"

#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <variant>
#include <vector>

namespace platform::core
{
class Transform;
}

namespace Zarnok
{

/// Builds stats controllers from configuration records: every stat-marked field (ConfigStats) becomes a
/// DefaultStat of its type with the field's current value. The marks are compile-time tables, so nothing is looked
/// up or cached per type. Main thread only.
class StatsManager
{
public:
	/// One marked field read from a record: the stat id and the field's value.
	struct ConfigStatData
	{
		uint8_t Id = 0;
		std::variant<float, int, bool> Value;
	};

	/// The marked fields of config, in declaration order.
	template <StatsConfig TConfig>
	static std::vector<ConfigStatData> GetDescriptorStats(const TConfig& config)
	{
		std::vector<ConfigStatData> descriptors;
		std::apply(
			[&](const auto&... marks) {
				(descriptors.push_back({static_cast<uint8_t>(marks.Id), config.*(marks.Field)}), ...);
			},
			ConfigStats<TConfig>::Marks);
		return descriptors;
	}

	/// A new controller with one stat per marked field of config.
	template <StatsConfig TConfig>
	std::unique_ptr<Kuv::Stats::StatsController> CreateStatsController(const TConfig& config) const
	{
		return CreateStatsController(GetDescriptorStats(config));
	}

	/// A new controller from descriptors, in order. A second descriptor of an id adds its value to the raw value
	/// of the first when both are float or both int; any other pairing throws platform::runtime::NotImplementedError.
	std::unique_ptr<Kuv::Stats::StatsController>
	CreateStatsController(std::span<const ConfigStatData> descriptors) const;

	/// Adds a MonoStatsController holding CreateStatsController(config) to the object of holder.
	template <StatsConfig TConfig>
	MonoStatsController& CreateMonoStatsController(const TConfig& config, platform::core::Transform& holder) const
	{
		return CreateMonoStatsController(CreateStatsController(config), holder);
	}
	/// Adds a MonoStatsController holding stats to the object of holder.
	MonoStatsController& CreateMonoStatsController(std::unique_ptr<Kuv::Stats::StatsController> stats,
	                                               platform::core::Transform& holder) const;

private:
	static void AppendDescriptorStat(Kuv::Stats::StatsController::StatsMap& stats, const ConfigStatData& descriptor);
};

} // namespace Zarnok
