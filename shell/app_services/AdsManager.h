#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/services/RewardedAds.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Zarnok
{

/// Settings of the rewarded-ads manager (deployment values, not secrets).
struct AdsManagerSettings
{
	/// The game's rewarded ad unit in the ad network.
	std::string RewardedAdId;
	/// Requests the network's test unit instead of the game's own.
	bool TestMode = false;
};

/// Keeps one rewarded advert loaded and shows it on request; the caller's callback runs in the frame update after
/// the reward was earned, on the main thread. It initialises the ad service when it starts, loads an advert once
/// the service is ready and again after every close or failed show. After a failed load nothing asks for another
/// advert, so none is held for the rest of the run. Lives on an object kept across scene loads. Main thread only,
/// except that the reward notification only sets a flag.
class AdsManager final : public platform::core::Component
{
public:
	/// The unit requested in test mode.
	static constexpr std::string_view TestRewardedAdId = "test-rewarded-unit";

	/// [Limit: ads not null; asserts otherwise]
	AdsManager(std::unique_ptr<platform::services::RewardedAds> ads, AdsManagerSettings settings);

	/// The unit adverts are requested for: TestRewardedAdId in test mode, else the settings' unit.
	std::string_view RewardedAdId() const;
	/// True while a loaded advert waits to be shown.
	bool RewardedAdLoaded() const { return adHeld; }
	/// Raised each time an advert has finished loading.
	Event<> OnRewardedAdLoaded;

	/// Shows the held advert; callback runs in the frame update after the reward is earned. Without a held
	/// advert it logs the error "RewardedAd is null!", when the service cannot show it "RewardedAd can't show
	/// ad!"; the callback then never runs. A later show replaces a callback still pending.
	void ShowRewardedAd(std::function<void()> callback);
	/// Asks for a new advert now.
	void LoadRewardedAd();

	platform::services::RewardedAds& Service() const { return *ads; }

protected:
	void Start() override;
	void Update() override;

private:
	void OnInitialized(bool success);
	void OnLoaded(const platform::services::AdLoadError& error);

	std::unique_ptr<platform::services::RewardedAds> ads;
	AdsManagerSettings settings;
	std::function<void()> onAdShown;
	std::atomic<bool> adShown = false;
	bool adHeld = false;
};

} // namespace Zarnok
