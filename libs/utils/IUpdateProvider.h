#pragma once

#include "libs/utils/Event.h"

namespace TavrikLib::Utils
{

/// A per-frame tick for objects that are not engine components (the backend request queue above all). The shell's
/// UpdateProvider component implements it.
class IUpdateProvider
{
public:
	using Handler = Event<>::Handler;

	virtual ~IUpdateProvider() = default;
	/// Adds handler to the per-frame event; the same handler added twice runs twice per frame.
	virtual void SubscribeOnUpdate(Handler handler) = 0;
	/// Removes the last entry equal to handler; nothing when it is not subscribed.
	virtual void UnsubscribeOnUpdate(const Handler& handler) = 0;
};

} // namespace TavrikLib::Utils
