/*
 * Keeps a rewarded ad loaded and passes its reward to the caller on a frame update. Start leads
 * through initialisation to the first load, and a successful load sets adHeld, which
 * ShowRewardedAd requires and spends. Closing the ad, or failing to open it, loads the next one.
 * The reward callback only raises adShown; Update later runs the stored callback.
 */
#include "shell/app_services/AdsManager.h"

#include "libs/utils/D.h"
#include "platform/core/Log.h"

#include <utility>

namespace Zarnok
{

AdsManager::AdsManager(std::unique_ptr<platform::services::RewardedAds> rewardedAds, AdsManagerSettings adSettings)
	: ads(std::move(rewardedAds))
	, settings(std::move(adSettings))
{
	// Checks the member, since the parameter is null after the move.
	D::Assert(ads != nullptr, "AdsManager: no rewarded-ads service");
}

std::string_view AdsManager::RewardedAdId() const
{
	return settings.TestMode ? TestRewardedAdId : std::string_view(settings.RewardedAdId);
}

void AdsManager::ShowRewardedAd(std::function<void()> callback)
{
	if (!adHeld)
	{
		platform::core::Log::Error("RewardedAd is null!");
		return;
	}
	if (!ads->CanShow())
	{
		platform::core::Log::Error("RewardedAd can't show ad!");
		return;
	}
	onAdShown = std::move(callback);
	// Cleared before showing, so another call is refused until a new load succeeds.
	adHeld = false;
	// The reward may be reported off the main thread: it only sets the flag the frame update reads.
	ads->Show([this](const platform::services::AdReward&) { adShown = true; });
}

void AdsManager::LoadRewardedAd()
{
	adHeld = false;
	platform::core::Log::Info("Loading rewarded ad");
	ads->Load(RewardedAdId(), [this](const platform::services::AdLoadError& error) { OnLoaded(error); });
}

void AdsManager::Start()
{
	// Both handlers are installed before Initialize, whose callback may start the first load.
	ads->SetClosedHandler(
		[this]
		{
			platform::core::Log::Info("Rewarded Ad full screen content closed.");
			LoadRewardedAd();
		});
	ads->SetFailedToOpenHandler(
		[this](const std::string& error)
		{
			platform::core::Log::Info("Rewarded ad failed to open full screen content with error : " + error);
			LoadRewardedAd();
		});
	ads->Initialize([this](bool success) { OnInitialized(success); });
}

void AdsManager::Update()
{
	// exchange reads and clears the flag in one step, so one raised flag runs the callback once.
	if (adShown.exchange(false) && onAdShown)
	{
		onAdShown();
	}
}

void AdsManager::OnInitialized(bool success)
{
	if (!success)
	{
		platform::core::Log::Error("Ads failed to initialize: no adverts this run");
		return;
	}
	platform::core::Log::Info("Ads initialized!");
	LoadRewardedAd();
}

void AdsManager::OnLoaded(const platform::services::AdLoadError& error)
{
	// After a failure adHeld stays false, as LoadRewardedAd left it, and OnRewardedAdLoaded is not
	// raised.
	if (error)
	{
		platform::core::Log::Warning("Rewarded ad failed to load: " + *error);
		return;
	}
	platform::core::Log::Info("Rewarded ad loaded!");
	adHeld = true;
	OnRewardedAdLoaded.Raise();
}

} // namespace Zarnok
