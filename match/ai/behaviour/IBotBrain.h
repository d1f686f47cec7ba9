#pragma once

namespace Zarnok
{

class UnitAiBehaviour;

/// What the AI needs of a bot's controller: the tree the bot thinks with now (its own, or an override while one is
/// set), and the strategist's override. Implemented by the bot controller component.
class IBotBrain
{
public:
	virtual ~IBotBrain() = default;
	/// The current tree; nullptr when the bot has none (not set yet, or destroyed with the bot).
	virtual UnitAiBehaviour* CurrentBehaviour() const = 0;
	/// True while a strategist's override tree stands in for the bot's own.
	virtual bool HasBehaviourOverride() const = 0;
	/// Sets the bot's own tree aside for tree until the override is removed.
	virtual void SetBehaviourOverride(UnitAiBehaviour& tree) = 0;
};

} // namespace Zarnok
