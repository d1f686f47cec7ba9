#pragma once

namespace Zarnok
{

class Unit;

/// The look of a unit on its loaded model, told when the unit builder puts the model under a unit and when the
/// unit goes (the model's components that follow the unit's weapon, animation and hands).
class IUnitVisuals
{
public:
	virtual ~IUnitVisuals() = default;
	virtual void Attach(Unit& unit) = 0;
	virtual void Detach(Unit& unit) = 0;
	/// The radius of the unit's navigation agent with this model (the blob shadow's size follows it).
	virtual float NavmeshAgentRadius() const = 0;
};

} // namespace Zarnok
