#pragma once

#include "platform/runtime/Delegate.h"
#include "platform/runtime/MulticastDelegate.h"

#include <cstddef>
#include <utility>

/// The event type of every class: an ordered list of handlers with identity, raised together. The same handler
/// added twice runs twice; Remove takes out the last equal entry; a raise calls the handlers present when it began
/// (adds and removes made by handlers count from the next raise); raising with no handlers does nothing. Handlers
/// are platform::runtime::Delegate values: bind methods with platform::runtime::BindMethod<&T::M>(this), and keep
/// the Handler made from a lambda to remove it later. Main thread only.
template <typename... Args>
class Event
{
public:
	using Handler = platform::runtime::Delegate<void(Args...)>;

	/// Appends handler; an empty handler is ignored.
	void Add(Handler handler) { handlers.Add(std::move(handler)); }
	/// Appends a handler made from callable and returns it for a later Remove.
	template <typename F>
	Handler AddCallable(F&& callable)
	{
		Handler handler = Handler::FromCallable(std::forward<F>(callable));
		handlers.Add(handler);
		return handler;
	}
	/// Removes the last entry equal to handler; false when there is none.
	bool Remove(const Handler& handler) { return handlers.Remove(handler); }
	/// True when an entry equals handler.
	bool Contains(const Handler& handler) const { return handlers.Contains(handler); }
	/// Removes every handler; a raise in progress still finishes.
	void Clear() { handlers.Clear(); }

	/// Number of entries.
	std::size_t Count() const { return handlers.Count(); }
	bool IsEmpty() const { return handlers.IsEmpty(); }

	/// Calls every handler in subscription order; the first exception propagates and skips the rest.
	void Raise(Args... args) { handlers.Raise(std::forward<Args>(args)...); }
	/// Calls every handler in subscription order; each exception goes to onError and the raise goes on (with an
	/// empty sink the first exception is rethrown after all handlers ran).
	void RaiseIsolated(const platform::runtime::ExceptionSink& onError, Args... args)
	{
		handlers.RaiseIsolated(onError, std::forward<Args>(args)...);
	}

	Event& operator+=(Handler handler)
	{
		Add(std::move(handler));
		return *this;
	}
	Event& operator-=(const Handler& handler)
	{
		Remove(handler);
		return *this;
	}

private:
	platform::runtime::MulticastDelegate<void(Args...)> handlers;
};
