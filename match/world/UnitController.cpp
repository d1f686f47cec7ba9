/*
 * Finds the unit and its movement controller once, on waking, and afterwards passes steering
 * straight through to the movement controller, so no second copy of the input can drift from it.
 */
#include "match/world/UnitController.h"

#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"

namespace Zarnok
{

void UnitController::Awake()
{
	unit = GetComponent<Unit>();
	movementController = GetComponent<UnitMovementController>();
}

void UnitController::SetMovementInput(const UnitMovementInput& input)
{
	if (movementController != nullptr)
	{
		movementController->input = input;
	}
}

UnitMovementInput UnitController::MovementInput() const
{
	return movementController != nullptr ? movementController->input : UnitMovementInput{};
}

} // namespace Zarnok
