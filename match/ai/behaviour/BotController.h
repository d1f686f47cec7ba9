#pragma once

#include "match/ai/behaviour/IBotBrain.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Zarnok
{

/// A bot's brain on its unit: the tree the AI manager ticks while the bot lives, or the strategist's override tree
/// while one is set. Main thread only.
class BotController final : public platform::core::Component, public IBotBrain
{
public:
	void SetBehaviour(UnitAiBehaviour& tree) { behaviour = tree; }
	/// The override while one is set, else the own tree; nullptr before one is set or once it is destroyed.
	UnitAiBehaviour* CurrentBehaviour() const override;
	bool HasBehaviourOverride() const override { return behaviourOverride.IsAlive(); }
	/// A previous override is destroyed; the own tree is disabled until the override is removed.
	void SetBehaviourOverride(UnitAiBehaviour& tree) override;
	/// Destroys the override tree (at the end of the frame); the own tree returns, enabled.
	void RemoveOverride();

private:
	platform::core::Handle<UnitAiBehaviour> behaviour;
	platform::core::Handle<UnitAiBehaviour> behaviourOverride;
};

} // namespace Zarnok
