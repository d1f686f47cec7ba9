/*
 * Keeps the subscriptions of each signal type and defers changes to a type while it is being
 * fired. Every subscribe or unsubscribe goes through RunOrSchedule, which runs it at once or
 * queues it on the type's fire entry. BeginFire and EndFire bracket each fire and must be paired,
 * since EndFire expects the entry to exist.
 */
#include "shell/core/SignalBus.h"

#include "platform/core/Log.h"

#include <stdexcept>
#include <string>

namespace Kuv::SignalBus
{

void SignalBus::UnSubscribeFromAll(const void* identifier)
{
	for (std::size_t i = 0; i < subscriptionsMap.Count(); ++i)
	{
		const platform::runtime::TypeId type = subscriptionsMap.EntryAt(i).Key();
		// Decided per type: during a fire of one type, only that type's removal waits and the
		// others happen now.
		RunOrSchedule(type, [this, type, identifier] { Remove(type, identifier); });
	}
}

void SignalBus::RequireIdentifier(const void* identifier)
{
	if (identifier == nullptr)
	{
		throw std::invalid_argument("Value cannot be null. (Parameter 'identifier')");
	}
}

SignalBus::Subscriptions* SignalBus::SubscriptionsOf(platform::runtime::TypeId type)
{
	std::unique_ptr<Subscriptions>* subscriptions = subscriptionsMap.Find(type);
	return subscriptions != nullptr ? subscriptions->get() : nullptr;
}

void SignalBus::Add(platform::runtime::TypeId type, const void* identifier,
                    std::shared_ptr<SignalSubscriptionWrapper> subscription)
{
	Subscriptions* subscriptions = SubscriptionsOf(type);
	if (subscriptions == nullptr)
	{
		subscriptionsMap.Add(type, std::make_unique<Subscriptions>());
		subscriptions = SubscriptionsOf(type);
	}
	if (!subscriptions->TryAdd(identifier, std::move(subscription)))
	{
		throw std::invalid_argument("An item with the same key has already been added. (Parameter 'identifier')");
	}
}

void SignalBus::Remove(platform::runtime::TypeId type, const void* identifier)
{
	if (Subscriptions* subscriptions = SubscriptionsOf(type))
	{
		subscriptions->Remove(identifier);
	}
}

void SignalBus::RunOrSchedule(platform::runtime::TypeId type, std::function<void()> operation)
{
	if (FiredSignalState* fired = FindFired(type))
	{
		fired->OnComplete.push_back(std::move(operation));
		return;
	}
	operation();
}

// The result points into currentFiredSignals, so it must not be kept across a BeginFire or
// EndFire, which may grow or shrink that vector.
SignalBus::FiredSignalState* SignalBus::FindFired(platform::runtime::TypeId type)
{
	for (FiredSignalState& fired : currentFiredSignals)
	{
		if (fired.Type == type)
		{
			return &fired;
		}
	}
	return nullptr;
}

const SignalBus::FiredSignalState* SignalBus::FindFired(platform::runtime::TypeId type) const
{
	return const_cast<SignalBus*>(this)->FindFired(type);
}

void SignalBus::BeginFire(platform::runtime::TypeId type)
{
	if (FiredSignalState* fired = FindFired(type))
	{
		// A nested fire shares the entry and its queue; only the count tells the levels apart.
		++fired->CurrentFireCount;
		return;
	}
	currentFiredSignals.push_back(FiredSignalState{type, {}, 1});
}

void SignalBus::EndFire(platform::runtime::TypeId type) noexcept
{
	// The operations only change subscriptions, never fire entries; the entry is still looked up again after them.
	std::vector<std::function<void()>> operations;
	// Taking the queue out first leaves the entry with an empty one, so an outer fire's end does
	// not run the same operations again.
	operations.swap(FindFired(type)->OnComplete);
	for (const std::function<void()>& operation : operations)
	{
		// Each operation is guarded separately, so one failure, such as a duplicate identifier,
		// neither stops the rest nor escapes this noexcept function.
		try
		{
			operation();
		}
		catch (const std::exception& exception)
		{
			platform::core::Log::Error("SignalBus: a held-back subscription change of '" +
			                           std::string(type.CompilerName()) + "' failed: " + exception.what());
		}
		catch (...)
		{
			platform::core::Log::Error("SignalBus: a held-back subscription change of '" +
			                           std::string(type.CompilerName()) + "' failed.");
		}
	}
	FiredSignalState* fired = FindFired(type);
	// With one nested fire the count goes 1, 2, 1, 0, and the entry goes away only at the
	// outermost end.
	if (--fired->CurrentFireCount < 1)
	{
		// Fills the gap with the last entry, as order does not matter to a search by type; the
		// check avoids moving an entry onto itself.
		if (fired != &currentFiredSignals.back())
		{
			*fired = std::move(currentFiredSignals.back());
		}
		currentFiredSignals.pop_back();
	}
}

} // namespace Kuv::SignalBus
