#pragma once

namespace Zarnok
{

/// The fog-of-war side of a unit the local player may not see (its hidden-unit controller): the hideable that others
/// read to ask whether the unit is hidden, and the render controller that fades its model. Bushes drive both.
class IUnitFogOfWar
{
public:
	virtual ~IUnitFogOfWar() = default;
	/// True while no eye reaches the unit (the last state while the hideable is off).
	virtual bool IsHidden() const = 0;
	/// Switches the hideable on (it registers hidden until an eye reaches it) or off (its state freezes).
	virtual void SetHideableEnabled(bool enabled) = 0;
	/// Renders the unit's model unless isHidden, whatever the hideable says.
	virtual void OnHiddenStateChanges(bool isHidden) = 0;
	/// The unit died: its hideable switches off as soon as an eye reaches it (at once when one does now), so a
	/// body once seen stays visible.
	virtual void SwitchOffOnceSeen() = 0;
};

} // namespace Zarnok
