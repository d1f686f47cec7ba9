#pragma once

#include "match/ai/behaviour/IBotBrain.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Zarnok
{

/// A bot's brain on its unit: the tree the AI manager ticks while the bot lives. Main thread only.
class BotController final : public platform::core::Component, public IBotBrain
{
public:
	void SetBehaviour(UnitAiBehaviour& tree) { behaviour = tree; }
	/// The tree set; nullptr before one is set or once it is destroyed.
	UnitAiBehaviour* CurrentBehaviour() const override { return behaviour.Get(); }

private:
	platform::core::Handle<UnitAiBehaviour> behaviour;
};

} // namespace Zarnok
