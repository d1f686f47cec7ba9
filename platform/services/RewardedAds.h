#pragma once

#include "platform/services/IAdNetwork.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::services
{

/// Result of a load: none, or the error text.
using AdLoadError = std::optional<std::string>;

/// Rewarded ads over an ad network. Every completion, the reward, and the closed and failed-to-open notifications
/// reach game code on the next frame, on the main thread (through the main-thread queue; with no engine current
/// they run at once). At most one ad is loaded at a time; showing uses it up. Main thread only.
class RewardedAds
{
public:
	/// Error text of every load on a platform without an ad network.
	static constexpr std::string_view NotLoadedText = "not loaded: no ad network on this platform";

	/// network must not be null.
	explicit RewardedAds(std::unique_ptr<IAdNetwork> network);
	~RewardedAds();
	RewardedAds(const RewardedAds&) = delete;
	RewardedAds& operator=(const RewardedAds&) = delete;

	/// The desktop service: no ad network, so every load fails with NotLoadedText, unless simulatedAds (a developer
	/// option) is set, which serves clearly labelled simulated ads that reward at once.
	static std::unique_ptr<RewardedAds> CreateForDesktop(bool simulatedAds);

	/// Initialises the network; done(success) on the next frame.
	void Initialize(std::function<void(bool)> done);
	/// Loads an ad for unitId; done(error) on the next frame. Refused with an error (delivered the same way) before
	/// a successful Initialize, or while a load or a show is in progress.
	void Load(std::string_view unitId, std::function<void(const AdLoadError&)> done);
	/// True when a loaded ad waits to be shown (from the frame its load completion was delivered).
	bool CanShow() const;
	/// Shows the loaded ad. onReward gets the reward on the next frame when it was earned; the closed or
	/// failed-to-open notification follows. False (and nothing happens) when no ad can be shown.
	bool Show(std::function<void(const AdReward&)> onReward);
	/// Called when a shown ad was closed (after the reward, if any).
	void SetClosedHandler(std::function<void()> handler) { onClosed = std::move(handler); }
	/// Called with the error when a shown ad could not be opened.
	void SetFailedToOpenHandler(std::function<void(const std::string&)> handler)
	{
		onFailedToOpen = std::move(handler);
	}
	/// Drops the loaded ad and every pending completion; the service needs Initialize again.
	void Destroy();

	IAdNetwork& Network() const { return *network; }

private:
	void Deliver(std::function<void()> call);

	std::unique_ptr<IAdNetwork> network;
	std::function<void()> onClosed;
	std::function<void(const std::string&)> onFailedToOpen;
	std::shared_ptr<int> generation; // replaced by Destroy: posted calls of an older generation are dropped
	bool initialized = false;
	bool loading = false;
	bool loaded = false;
	bool showing = false;
};

} // namespace platform::services
