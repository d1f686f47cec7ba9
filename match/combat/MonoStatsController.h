#pragma once

#include "match/combat/StatsController.h"
#include "platform/core/Component.h"

#include <memory>

namespace Zarnok
{

/// Hangs a stats controller on a scene object so that the object's other components reach it. Main thread only.
class MonoStatsController final : public platform::core::Component
{
public:
	/// The controller; nullptr before Initialize.
	Kuv::Stats::StatsController* Stats() const { return statsController.get(); }
	/// Takes stats, replacing (and destroying) the one held before.
	void Initialize(std::unique_ptr<Kuv::Stats::StatsController> stats) { statsController = std::move(stats); }

private:
	std::unique_ptr<Kuv::Stats::StatsController> statsController;
};

} // namespace Zarnok
