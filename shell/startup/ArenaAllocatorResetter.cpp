/*
 * Forwards the engine's late update to the static reset of the arenas.
 */
#include "shell/startup/ArenaAllocatorResetter.h"

#include "match/net/protocol/Arena.h"

namespace Zarnok
{

void ArenaAllocatorResetter::LateUpdate()
{
	ZarnokProtocol::ArenaAllocatorResetter::ResetArenas();
}

} // namespace Zarnok
