#pragma once

namespace Zarnok
{

class UnitAiBehaviour;

/// What the AI needs of a bot's controller: the tree the bot thinks with now (its own, or an override while one is
/// set). Implemented by the bot controller component.
class IBotBrain
{
public:
	virtual ~IBotBrain() = default;
	/// The current tree; nullptr when the bot has none (not set yet, or destroyed with the bot).
	virtual UnitAiBehaviour* CurrentBehaviour() const = 0;
};

} // namespace Zarnok
