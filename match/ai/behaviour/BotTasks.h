#pragma once

#include "match/ai/behaviour/UnitTask.h"

namespace Zarnok
{

/// Gives the bot its own tree back: the strategist's override tree that runs this task is destroyed (at the end of
/// the frame). Succeeds; fails for a unit that is no bot.
class RemoveOverride final : public UnitAction
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

} // namespace Zarnok
