/*
 * Runs the initialise, load and show cycle of a rewarded ad on top of a synchronous network. Each
 * step calls the network at once but hands its result to Deliver, which posts it to the
 * main-thread queue, so game callbacks normally run later than the call that caused them. The
 * state flags decide which step is permitted. Deliver ties each posted call to the current
 * generation token, so Destroy can cancel whatever is still pending.
 */
#include "platform/services/RewardedAds.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/AdNetworks.h"

namespace platform::services
{
namespace
{

core::NamedLogger Logger()
{
	return core::Log::Named("RewardedAds");
}

} // namespace

RewardedAds::RewardedAds(std::unique_ptr<IAdNetwork> adNetwork)
	: network(std::move(adNetwork))
	, generation(std::make_shared<int>(0))
{
	core::Assert(network != nullptr, "RewardedAds: null network");
}

RewardedAds::~RewardedAds() = default;

std::unique_ptr<RewardedAds> RewardedAds::CreateForDesktop(bool simulatedAds)
{
	if (simulatedAds)
	{
		return std::make_unique<RewardedAds>(std::make_unique<SimulatedAdNetwork>());
	}
	return std::make_unique<RewardedAds>(std::make_unique<NoAdNetwork>());
}

void RewardedAds::Initialize(std::function<void(bool)> done)
{
	const bool success = network->Initialize();
	Logger().Info("Initialize [" + std::string(network->Label()) + "]: " + (success ? "ok" : "failed"));
	Deliver(
		[this, success, done = std::move(done)]
		{
			// Set on delivery and not when the network answers, so a Load issued before this
			// completion has run is still refused.
			initialized = success;
			if (done)
			{
				done(success);
			}
		});
}

void RewardedAds::Load(std::string_view unitId, std::function<void(const AdLoadError&)> done)
{
	AdLoadError error;
	if (!initialized)
	{
		error = "not initialised";
	}
	else if (loading || showing)
	{
		error = "a load or a show is in progress";
	}
	else
	{
		loading = true;
		error = network->Load(unitId);
	}
	Logger().Info("Load '" + std::string(unitId) + "' [" + std::string(network->Label()) +
	              "]: " + (error ? *error : std::string("loaded")));
	const bool started = loading;
	Deliver(
		[this, started, error, done = std::move(done)]
		{
			if (started)
			{
				loading = false;
				loaded = !error.has_value();
			}
			if (done)
			{
				done(error);
			}
		});
}

bool RewardedAds::CanShow() const
{
	return initialized && loaded && !showing;
}

bool RewardedAds::Show(std::function<void(const AdReward&)> onReward)
{
	if (!CanShow())
	{
		Logger().Warning("Show: no ad is loaded");
		return false;
	}
	// The ad is used up before the network is asked, so even one that fails to open needs a new
	// Load.
	loaded = false;
	showing = true;
	AdShowOutcome outcome = network->Show();
	Logger().Info("Show [" + std::string(network->Label()) + "]: " +
	              (outcome.FailedToOpen ? "failed to open: " + outcome.Error
	                                    : (outcome.Reward ? "rewarded" : "closed without reward")));
	Deliver(
		[this, outcome = std::move(outcome), onReward = std::move(onReward)]
		{
			// Cleared before any handler runs, so a handler may already start the next Load.
			showing = false;
			if (outcome.FailedToOpen)
			{
				if (onFailedToOpen)
				{
					onFailedToOpen(outcome.Error);
				}
				// A failed opening ends here: neither the reward callback nor the closed handler
				// is called.
				return;
			}
			if (outcome.Reward && onReward)
			{
				onReward(*outcome.Reward);
			}
			if (onClosed)
			{
				onClosed();
			}
		});
	return true;
}

void RewardedAds::Destroy()
{
	// The old token loses its only owner, so the weak pointers in pending calls expire. Destroying
	// the service has the same effect.
	generation = std::make_shared<int>(0);
	initialized = false;
	loading = false;
	loaded = false;
	showing = false;
}

void RewardedAds::Deliver(std::function<void()> call)
{
	auto guarded = [alive = std::weak_ptr<int>(generation), call = std::move(call)]
	{
		// Checked when the call runs, not when it is posted, because the service may be gone by
		// then.
		if (!alive.expired())
		{
			call();
		}
	};
	// Without a current engine, or when the queue does not take the call, it runs immediately,
	// before the public method returns.
	if (core::Engine::Current() == nullptr || !core::MainThreadQueue::Post(guarded))
	{
		guarded();
	}
}

} // namespace platform::services
