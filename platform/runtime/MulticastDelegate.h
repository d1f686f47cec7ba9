#pragma once

#include "platform/runtime/Delegate.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace platform::runtime
{

/// Receives the exceptions of handlers during MulticastDelegate::RaiseIsolated.
using ExceptionSink = Delegate<void(std::exception_ptr)>;

template <class Signature>
class MulticastDelegate;

/// An ordered list of handlers called together. The same handler added twice is called twice; Remove takes out the
/// last equal entry. A raise calls the handlers present when it began: adds and removes made by handlers take
/// effect from the next raise. Weak handlers whose subscriber died are skipped and dropped. Raising does not
/// allocate. Main thread only.
template <class... Args>
class MulticastDelegate<void(Args...)>
{
public:
	using Handler = Delegate<void(Args...)>;

	/// Appends `handler`; an empty delegate is ignored.
	void Add(Handler handler)
	{
		if (!handler)
		{
			return;
		}
		Writable().push_back(std::move(handler));
	}

	/// Removes the last entry equal to `handler`; false when there is none.
	bool Remove(const Handler& handler)
	{
		if (!handlers)
		{
			return false;
		}
		auto found = std::find(handlers->rbegin(), handlers->rend(), handler);
		if (found == handlers->rend())
		{
			return false;
		}
		const auto index = std::distance(handlers->begin(), found.base()) - 1;
		std::vector<Handler>& list = Writable();
		list.erase(list.begin() + index);
		return true;
	}

	/// True when an entry equals `handler`.
	bool Contains(const Handler& handler) const
	{
		return handlers && std::find(handlers->begin(), handlers->end(), handler) != handlers->end();
	}

	/// Removes every handler (a raise in progress still finishes its snapshot).
	void Clear() { handlers.reset(); }

	/// Number of entries, dead weak ones included until the next raise.
	std::size_t Count() const { return handlers ? handlers->size() : 0; }
	/// True when no handler is added.
	bool IsEmpty() const { return Count() == 0; }

	/// Calls every handler in order. The first exception propagates and the remaining handlers are skipped.
	void Raise(Args... args)
	{
		const std::shared_ptr<std::vector<Handler>> snapshot = handlers;
		if (!snapshot)
		{
			return;
		}
		bool sawDead = false;
		for (const Handler& handler : *snapshot)
		{
			if (!handler.IsAlive())
			{
				sawDead = true;
				continue;
			}
			handler(args...);
		}
		if (sawDead)
		{
			DropDead();
		}
	}

	/// Calls every handler in order; each exception goes to `onError` and the raise goes on. With an empty sink the
	/// first exception is rethrown after all handlers ran. An exception thrown by the sink itself propagates.
	void RaiseIsolated(const ExceptionSink& onError, Args... args)
	{
		const std::shared_ptr<std::vector<Handler>> snapshot = handlers;
		if (!snapshot)
		{
			return;
		}
		bool sawDead = false;
		std::exception_ptr first;
		for (const Handler& handler : *snapshot)
		{
			if (!handler.IsAlive())
			{
				sawDead = true;
				continue;
			}
			try
			{
				handler(args...);
			}
			catch (...)
			{
				if (onError)
				{
					onError(std::current_exception());
				}
				else if (!first)
				{
					first = std::current_exception();
				}
			}
		}
		if (sawDead)
		{
			DropDead();
		}
		if (first)
		{
			std::rethrow_exception(first);
		}
	}

private:
	// Copy-on-write: a raise holds the list it iterates, so a change made meanwhile copies it first.
	std::vector<Handler>& Writable()
	{
		if (!handlers)
		{
			handlers = std::make_shared<std::vector<Handler>>();
		}
		else if (handlers.use_count() > 1)
		{
			handlers = std::make_shared<std::vector<Handler>>(*handlers);
		}
		return *handlers;
	}

	void DropDead()
	{
		if (!handlers)
		{
			return;
		}
		std::vector<Handler>& list = Writable();
		std::erase_if(list, [](const Handler& handler) { return !handler.IsAlive(); });
	}

	std::shared_ptr<std::vector<Handler>> handlers;
};

} // namespace platform::runtime
