/*
 * Turns the inspection state changes of one container into animator triggers. Awake finds the
 * animator, Attach subscribes to the container, and Detach or destruction ends the subscription.
 */
#include "match/world/StashAnimationController.h"

#include "platform/anim/Animator.h"

namespace Zarnok
{

void StashAnimationController::Awake()
{
	animation = GetComponent<platform::anim::Animator>();
}

void StashAnimationController::Attach(Lootable& container)
{
	// The old handler has to go while lootable still points at the container it was added to; once
	// both are overwritten it could not be removed.
	Detach();
	lootable = container;
	stateHandler = container.onGlobalInspectionStateChanged.AddCallable([this](Lootable::InspectionState state)
	                                                                    { OnGlobalInspectionStateChanged(state); });
}

void StashAnimationController::Detach()
{
	if (Lootable* container = lootable.Get())
	{
		container->onGlobalInspectionStateChanged.Remove(stateHandler);
	}
	lootable = nullptr;
	stateHandler = {};
}

void StashAnimationController::OnDestroy()
{
	Detach();
}

void StashAnimationController::OnGlobalInspectionStateChanged(Lootable::InspectionState state)
{
	if (platform::anim::Animator* animator = animation.Get())
	{
		animator->SetTrigger(state == Lootable::InspectionState::Inspected ? openClipName : closeClipName);
	}
}

} // namespace Zarnok
