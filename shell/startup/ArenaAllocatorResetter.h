#pragma once

#include "platform/core/Component.h"

namespace Zarnok
{

/// Gives the match records' frame arenas out again from the start once per frame, after the frame's updates
/// (ZarnokProtocol::ArenaAllocatorResetter::ResetArenas). The start-up puts one on a persistent object named
/// "ArenaAllocatorResetter". Main thread.
class ArenaAllocatorResetter final : public platform::core::Component
{
protected:
	void LateUpdate() override;
};

} // namespace Zarnok
