#pragma once

#include "platform/runtime/Guid.h"

#include <cstdint>

namespace Zarnok::UI
{

/// What a message box may show of the player: the short id, else the player GUID. The device id is never shown.
struct PlayerIdentity
{
	/// 0 while none is known.
	std::int32_t ShortId = 0;
	/// The empty GUID while none is known.
	platform::runtime::Guid PlayerId;
};

} // namespace Zarnok::UI
