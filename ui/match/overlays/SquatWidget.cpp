/*
 * Shows one of two scene objects according to the squat flag of the hero that a follower hands
 * over. Enabling starts the follower; its callbacks attach this widget to the hero's movement
 * controller or detach it, and the controller's event then drives the display. Disabling stops the
 * follower first, then drops the subscription.
 */
#include "ui/match/overlays/SquatWidget.h"

#include "libs/utils/D.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void SquatWidget::RefreshState(bool squatting)
{
	squattingState->SetActive(squatting);
	standState->SetActive(!squatting);
}

void SquatWidget::Awake()
{
	D::Assert(squattingState.Get() != nullptr && standState.Get() != nullptr,
	          "SquatWidget: the template sets no squattingState or standState");
}

void SquatWidget::OnEnable()
{
	follower.Start(BindMethod<&SquatWidget::OnAssigned>(this), BindMethod<&SquatWidget::OnUnassigned>(this));
}

void SquatWidget::OnDisable()
{
	follower.Stop();
	Unfollow();
}

void SquatWidget::OnAssigned(Unit* hero)
{
	// Dropping the previous hero first keeps one subscription at a time, even when heroes change
	// with no unassignment between them.
	Unfollow();
	unit = hero;
	UnitMovementController* controller = hero != nullptr ? hero->MovementController() : nullptr;
	// Without a controller there is no flag to read, so both objects stay as they were last set.
	if (controller == nullptr)
	{
		return;
	}
	movement = controller;
	controller->OnSquattingChanged.Add(BindMethod<&SquatWidget::OnSquattingChanged>(this));
	RefreshState(controller->Squatting());
}

void SquatWidget::OnUnassigned()
{
	Unfollow();
}

void SquatWidget::OnSquattingChanged(bool squatting)
{
	RefreshState(squatting);
}

void SquatWidget::Unfollow()
{
	if (UnitMovementController* controller = movement.Get())
	{
		controller->OnSquattingChanged.Remove(BindMethod<&SquatWidget::OnSquattingChanged>(this));
	}
	movement = nullptr;
	unit = nullptr;
}

} // namespace Zarnok::UI
