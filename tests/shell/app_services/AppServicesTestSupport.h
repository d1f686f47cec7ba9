#pragma once

#include "platform/runtime/Clock.h"
#include "platform/services/Analytics.h"
#include "shell/app_services/GameStatistics.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace AppServicesTest
{

using platform::services::AnalyticsParameter;
using platform::services::AnalyticsRecord;

/// A logic core with the real statistics module behind the facade, an in-memory analytics service and the game's
/// event senders over both.
struct AnalyticsSession
{
	AnalyticsSession()
		: statistics(analytics, [this] { return &session.Module<ModulesTest::M::GameStatisticModule>(); })
	{
	}

	const ModulesTest::M::GameStatisticModule& Statistic()
	{
		return session.Module<ModulesTest::M::GameStatisticModule>();
	}

	/// The events recorded since the last call.
	std::vector<AnalyticsRecord> TakeEvents()
	{
		std::vector<AnalyticsRecord> events = analytics.Events();
		events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(taken));
		taken += events.size();
		return events;
	}

	ModulesTest::Session session;
	platform::services::Analytics analytics{{}};
	Zarnok::GameStatistics statistics;
	std::size_t taken = 0;
};

inline AnalyticsParameter Text(const char* name, const char* value)
{
	return {name, std::string(value)};
}

inline AnalyticsParameter Integer(const char* name, std::int64_t value)
{
	return {name, value};
}

inline AnalyticsParameter Real(const char* name, double value)
{
	return {name, value};
}

inline AnalyticsRecord EventRecord(const char* name, std::vector<AnalyticsParameter> parameters)
{
	return {platform::services::AnalyticsRecordKind::Event, name, std::move(parameters)};
}

} // namespace AppServicesTest
