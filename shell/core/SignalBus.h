#pragma once

#include "platform/runtime/OrderedMap.h"
#include "platform/runtime/TypeId.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kuv::SignalBus
{

/// One subscriber's entry for one signal type.
class SignalSubscriptionWrapper
{
public:
	virtual ~SignalSubscriptionWrapper() = default;
	/// The subscriber's identifier (the object that subscribed).
	virtual const void* Identifier() const = 0;
};

/// The callback of one subscriber for signals of type TSignal.
template <typename TSignal>
class SignalSubscription final : public SignalSubscriptionWrapper
{
public:
	SignalSubscription(std::function<void(const TSignal&)> callback, const void* subscriber)
		: Callback(std::move(callback))
		, identifier(subscriber)
	{
	}

	const void* Identifier() const override { return identifier; }

	std::function<void(const TSignal&)> Callback;

private:
	const void* identifier;
};

/// Typed publish and subscribe: a signal's C++ type is its channel. Subscribers register one callback per signal
/// type under an identifier of their choosing (usually `this`), and FireSignal hands a value to every callback of
/// its type in subscription order. Subscribe, UnSubscribe and UnSubscribeFromAll touching a type that is being
/// fired are held back until that fire ends; a nested fire of the same type runs what was held back so far at its
/// own end. A callback that throws ends its fire: the exception reaches the caller of FireSignal, the callbacks
/// after it are skipped, and the held-back operations still run, so the bus stays usable. Main thread only.
class SignalBus
{
public:
	/// Adds callback for TSignal under identifier (at the end of the order), or holds the addition back while
	/// TSignal is being fired. A null identifier throws std::invalid_argument at once, even when held back. An
	/// identifier that already has a TSignal subscription throws std::invalid_argument and changes nothing; when
	/// the addition was held back that failure is written to the engine log as an error instead.
	template <typename TSignal>
	void Subscribe(std::function<void(const TSignal&)> callback, const void* identifier)
	{
		RequireIdentifier(identifier);
		const platform::runtime::TypeId type = platform::runtime::TypeId::Of<TSignal>();
		auto subscription = std::make_shared<SignalSubscription<TSignal>>(std::move(callback), identifier);
		RunOrSchedule(type, [this, type, identifier, subscription] { Add(type, identifier, subscription); });
	}

	/// Removes identifier's TSignal subscription, or holds the removal back while TSignal is being fired. An
	/// identifier without one: nothing.
	template <typename TSignal>
	void UnSubscribe(const void* identifier)
	{
		const platform::runtime::TypeId type = platform::runtime::TypeId::Of<TSignal>();
		RunOrSchedule(type, [this, type, identifier] { Remove(type, identifier); });
	}

	/// Removes identifier's subscriptions of every signal type ever subscribed to: at once for the types not being
	/// fired, at the end of the fire for the others.
	void UnSubscribeFromAll(const void* identifier);

	/// Calls every TSignal callback with signal in subscription order, then runs what was held back during the
	/// fire. Subscribers added meanwhile are not called in this fire. A type without subscribers: nothing.
	template <typename TSignal>
	void FireSignal(const TSignal& signal)
	{
		const platform::runtime::TypeId type = platform::runtime::TypeId::Of<TSignal>();
		BeginFire(type);
		try
		{
			if (Subscriptions* subscriptions = SubscriptionsOf(type))
			{
				// A nested fire may apply held-back removals, so the walk also stops at the current size.
				const std::size_t count = subscriptions->Count();
				for (std::size_t i = 0; i < count && i < subscriptions->Count(); ++i)
				{
					// Held by the walk: the callback may unsubscribe itself through a nested fire.
					const std::shared_ptr<SignalSubscriptionWrapper> entry = subscriptions->EntryAt(i).Value();
					static_cast<SignalSubscription<TSignal>&>(*entry).Callback(signal);
				}
			}
		}
		catch (...)
		{
			EndFire(type);
			throw;
		}
		EndFire(type);
	}

	/// True while at least one fire of TSignal runs.
	template <typename TSignal>
	bool IsFiring() const
	{
		return FindFired(platform::runtime::TypeId::Of<TSignal>()) != nullptr;
	}
	/// Number of TSignal subscriptions in effect (held-back operations not counted).
	template <typename TSignal>
	std::size_t SubscriptionCount() const
	{
		const auto* subscriptions = subscriptionsMap.Find(platform::runtime::TypeId::Of<TSignal>());
		return subscriptions != nullptr ? (*subscriptions)->Count() : 0;
	}

private:
	using Subscriptions = platform::runtime::OrderedMap<const void*, std::shared_ptr<SignalSubscriptionWrapper>>;

	struct FiredSignalState
	{
		platform::runtime::TypeId Type;
		std::vector<std::function<void()>> OnComplete;
		int CurrentFireCount = 0;
	};

	static void RequireIdentifier(const void* identifier);
	Subscriptions* SubscriptionsOf(platform::runtime::TypeId type);
	void Add(platform::runtime::TypeId type, const void* identifier,
	         std::shared_ptr<SignalSubscriptionWrapper> subscription);
	void Remove(platform::runtime::TypeId type, const void* identifier);
	void RunOrSchedule(platform::runtime::TypeId type, std::function<void()> operation);
	FiredSignalState* FindFired(platform::runtime::TypeId type);
	const FiredSignalState* FindFired(platform::runtime::TypeId type) const;
	void BeginFire(platform::runtime::TypeId type);
	/// Runs the held-back operations and lowers the fire count; never throws.
	void EndFire(platform::runtime::TypeId type) noexcept;

	// One ordered map per signal type, made by its first subscription and never removed. Held by pointer so that
	// a walk keeps its map while callbacks subscribe to new types.
	platform::runtime::OrderedMap<platform::runtime::TypeId, std::unique_ptr<Subscriptions>> subscriptionsMap;
	// An entry exists exactly while a fire of its type runs. Few types fire at once, so a flat list searched in
	// place beats a hashed map, and it stops allocating once warm.
	std::vector<FiredSignalState> currentFiredSignals;
};

} // namespace Kuv::SignalBus
