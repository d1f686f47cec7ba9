#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::services
{

/// What the viewer earned.
struct AdReward
{
	std::string Type;
	double Amount = 0.0;
};

/// How one show ended, as the network reports it.
struct AdShowOutcome
{
	/// The ad could not be opened; Error says why. Nothing else happens then.
	bool FailedToOpen = false;
	std::string Error;
	/// Set when the viewer earned the reward (watched to the end).
	std::optional<AdReward> Reward;
};

/// The ad network under RewardedAds: answers synchronously; the service delivers its answers on the next frame.
class IAdNetwork
{
public:
	virtual ~IAdNetwork() = default;

	/// Text logged with every call, e.g. "no ad network" or "SIMULATED ADS (developer option)".
	virtual std::string_view Label() const = 0;
	/// False when the network cannot be used at all.
	virtual bool Initialize() = 0;
	/// Loads an ad for unitId; none on success, else the error text.
	virtual std::optional<std::string> Load(std::string_view unitId) = 0;
	/// Shows the loaded ad.
	virtual AdShowOutcome Show() = 0;
};

} // namespace platform::services
