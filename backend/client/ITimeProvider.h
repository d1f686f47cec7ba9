#pragma once

#include "platform/runtime/Ticks.h"

namespace TavrikLib::Backend
{

/// The synchronised time as the rest of the client sees it. Main thread only.
class ITimeProvider
{
public:
	virtual ~ITimeProvider() = default;
	/// False until the first reply, while stale (no reply for too long) and after a pause.
	virtual bool IsSynced() const = 0;
	/// The current UTC time. Not const: reading a stale time raises the desync event once.
	virtual platform::runtime::DateTime Now() = 0;
};

} // namespace TavrikLib::Backend
