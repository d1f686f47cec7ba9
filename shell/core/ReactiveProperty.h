#pragma once

#include "libs/utils/Event.h"

#include <utility>

namespace Kuv::Utils::Reactive
{

/// The read-only view of a ReactiveProperty.
template <typename T>
class IReadonlyReactiveProperty
{
public:
	using Handler = typename Event<T>::Handler;

	virtual ~IReadonlyReactiveProperty() = default;
	/// Adds a handler of OnChange; the same handler added twice runs twice per change.
	virtual void Subscribe(Handler handler) = 0;
	/// Removes the last entry equal to handler.
	virtual void Unsubscribe(const Handler& handler) = 0;
	virtual const T& Value() const = 0;
};

/// A value with a change event: assigning an equal value (T's operator==, identity for pointers) raises nothing
/// unless the one-shot Force flag is set. Handlers see the new value in Value(). Main thread only.
template <typename T>
class ReactiveProperty final : public IReadonlyReactiveProperty<T>
{
public:
	using Handler = typename IReadonlyReactiveProperty<T>::Handler;

	ReactiveProperty() = default;
	/// Stores initial; raises nothing.
	explicit ReactiveProperty(T initial) : value(std::move(initial)) {}
	/// Subscribes onChange.
	explicit ReactiveProperty(Handler onChange) { OnChange.Add(std::move(onChange)); }
	/// Stores initial (raising nothing), then subscribes onChange.
	ReactiveProperty(T initial, Handler onChange) : value(std::move(initial)) { OnChange.Add(std::move(onChange)); }

	void Subscribe(Handler handler) override { OnChange.Add(std::move(handler)); }
	void Unsubscribe(const Handler& handler) override { OnChange.Remove(handler); }
	const T& Value() const override { return value; }

	/// Nothing when Force is off and newValue equals the value. Otherwise clears Force, stores newValue and raises
	/// OnChange(newValue). An exception of a handler reaches the caller with the value already stored.
	void SetValue(const T& newValue)
	{
		if (!force && newValue == value)
		{
			return;
		}
		force = false;
		value = newValue;
		OnChange.Raise(value);
	}

	/// Requests one OnChange on the next assignment even when the value does not change.
	void SetForce(bool isForced) { force = isForced; }

	/// Raised with the new value after each change.
	Event<T> OnChange;

private:
	T value{};
	bool force = false;
};

} // namespace Kuv::Utils::Reactive
