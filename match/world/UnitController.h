#pragma once

#include "match/world/UnitMovementInput.h"
#include "platform/core/Component.h"

namespace Zarnok
{

class Unit;
class UnitMovementController;

/// The one component that drives a unit: the local player's controller, a bot's or a mob's derive from it. It
/// gathers the unit's sibling components when it wakes and steers the unit by writing its movement input, which
/// the movement controller turns into speed and facing every frame. Add it after the unit's own components. Main
/// thread only.
class UnitController : public platform::core::Component
{
public:
	/// Null when the object holds no Unit.
	Unit* GetUnit() const { return unit; }
	/// Null when the object holds no movement controller.
	UnitMovementController* MovementController() const { return movementController; }

	/// The steering of this frame (direction, facing, throttle, look-around); ignored without a movement
	/// controller. The movement update clamps the direction's length to 1 and the throttle to [0, 1].
	void SetMovementInput(const UnitMovementInput& input);
	/// The input the movement controller holds; the zero input without one.
	UnitMovementInput MovementInput() const;

protected:
	/// Gathers the siblings; a derived controller calls it first.
	void Awake() override;

private:
	Unit* unit = nullptr;
	UnitMovementController* movementController = nullptr;
};

} // namespace Zarnok
