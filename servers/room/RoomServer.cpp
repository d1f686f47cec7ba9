/*
 * Forwards each call to a core that exists only between a successful Start and Stop; without one,
 * queries return zeros and Service does nothing.
 */
#include "servers/room/RoomServer.h"

#include "servers/room/internal/ServerCore.h"

namespace servers::room
{

RoomServer::RoomServer() = default;
// Defined here because deleting the core needs its complete type.
RoomServer::~RoomServer() = default;

void RoomServer::RegisterPlugin(const std::string& name, RoomPluginFactory factory)
{
	plugins[name] = std::move(factory);
}

bool RoomServer::Start(const RoomServerOptions& options)
{
	// Dropping the old core first frees its port for a restart; if that fails, no core remains.
	core.reset();
	auto started = std::make_unique<internal::ServerCore>(options, plugins);
	if (!started->Start())
	{
		return false;
	}
	core = std::move(started);
	return true;
}

uint16_t RoomServer::Port() const
{
	return core ? core->Port() : 0;
}

void RoomServer::Service(uint32_t waitMs)
{
	if (core)
	{
		core->Service(waitMs);
	}
}

void RoomServer::Stop()
{
	core.reset();
}

RoomServerStats RoomServer::Stats() const
{
	return core ? core->Stats() : RoomServerStats{};
}

int32_t RoomServer::ServerTimestamp() const
{
	return core ? core->Now() : 0;
}

} // namespace servers::room
