#pragma once

#include "platform/runtime/Guid.h"

#include <cstdint>
#include <string>

namespace TavrikLib::Backend
{

/// The player's identity as the backend knows it. Main thread only.
class IPlayerIdProvider
{
public:
	virtual ~IPlayerIdProvider() = default;
	/// The player GUID; the empty GUID while none is stored (or the stored text is unreadable).
	virtual platform::runtime::Guid PlayerId() const = 0;
	/// Stores the player GUID; false when the storage refused.
	virtual bool SetPlayerId(const platform::runtime::Guid& playerId) = 0;
	/// The short numeric id; 0 while none is stored.
	virtual int32_t ShortId() const = 0;
	/// The device's identifier sent with every request.
	virtual const std::string& DeviceId() const = 0;
};

} // namespace TavrikLib::Backend
