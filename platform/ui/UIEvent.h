#pragma once

#include "platform/runtime/Delegate.h"
#include "platform/runtime/MulticastDelegate.h"

namespace platform::ui
{

/// A control's event: listeners wired by a template (persistent) and listeners added at run time. Invoke calls the
/// persistent ones first, then the run-time ones, each in the order added; RemoveAllListeners only drops run-time
/// listeners. Keep the delegate of a lambda to remove it later (see runtime::Delegate).
template <class... Args>
class UIEvent
{
public:
	using Listener = runtime::Delegate<void(Args...)>;

	void AddListener(Listener listener) { runtimeListeners.Add(std::move(listener)); }
	/// Removes the last run-time entry equal to listener; false when there is none.
	bool RemoveListener(const Listener& listener) { return runtimeListeners.Remove(listener); }
	void RemoveAllListeners() { runtimeListeners.Clear(); }
	/// A listener that stays through RemoveAllListeners (what a template wires).
	void AddPersistentListener(Listener listener) { persistentListeners.Add(std::move(listener)); }
	/// Run-time listeners added.
	int ListenerCount() const { return static_cast<int>(runtimeListeners.Count()); }

	void Invoke(Args... args)
	{
		persistentListeners.Raise(args...);
		runtimeListeners.Raise(args...);
	}

private:
	runtime::MulticastDelegate<void(Args...)> persistentListeners;
	runtime::MulticastDelegate<void(Args...)> runtimeListeners;
};

} // namespace platform::ui
