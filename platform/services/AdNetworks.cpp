/*
 * Offers three answers behind one ad network interface: fail, succeed with a fixed reward, or
 * replay queued answers. Load returns an empty optional for success and otherwise the error text.
 * Show returns an outcome that carries either a failure text or a reward.
 */
#include "platform/services/AdNetworks.h"

#include "platform/core/Log.h"
#include "platform/services/RewardedAds.h"

namespace platform::services
{

std::optional<std::string> NoAdNetwork::Load(std::string_view /*unitId*/)
{
	return std::string(RewardedAds::NotLoadedText);
}

AdShowOutcome NoAdNetwork::Show()
{
	return {true, std::string(RewardedAds::NotLoadedText), std::nullopt};
}

std::optional<std::string> SimulatedAdNetwork::Load(std::string_view unitId)
{
	core::Log::Warning("RewardedAds: SIMULATED ad loaded for unit '" + std::string(unitId) +
	                   "' (developer option; no real ad is shown)");
	return std::nullopt;
}

AdShowOutcome SimulatedAdNetwork::Show()
{
	core::Log::Warning("RewardedAds: showing a SIMULATED ad (developer option); rewarding at once");
	return {false, "", AdReward{"simulated", 1.0}};
}

std::optional<std::string> ScriptedAdNetwork::Load(std::string_view unitId)
{
	// The unit is recorded before the queue is checked, so a load that fails for lack of a script
	// is listed too.
	loadedUnits.emplace_back(unitId);
	if (loads.empty())
	{
		return std::string("no scripted load");
	}
	std::optional<std::string> answer = std::move(loads.front());
	loads.pop_front();
	return answer;
}

AdShowOutcome ScriptedAdNetwork::Show()
{
	if (shows.empty())
	{
		return {true, "no scripted show", std::nullopt};
	}
	AdShowOutcome outcome = std::move(shows.front());
	shows.pop_front();
	return outcome;
}

} // namespace platform::services
