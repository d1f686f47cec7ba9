/*
 * Runs at most one fade at a time: a new target stops the running routine, then either applies the
 * value at once or starts damping.
 */
#include "ui/framework/widgets/TabSwitchAnimation.h"

#include "ui/framework/widgets/DampedAlpha.h"

namespace Tools::UI::TabGroup
{

void TabSwitchAnimation::Animate(float target, bool immediate)
{
	targetAlpha = target;
	if (routine.IsValid())
	{
		StopRoutine(routine);
		routine = {};
	}
	if (immediate)
	{
		currentAlpha = target;
		SetAnimationValues(target);
		return;
	}
	routine = StartRoutine(DampAlpha(currentAlpha, targetAlpha, Damping(), [this](float alpha) { SetAnimationValues(alpha); }));
}

void TabSwitchAnimation::Initialize()
{
	if (initialized)
	{
		return;
	}
	initialized = true;
	// A target requested before this point is taken over in full, without damping.
	currentAlpha = targetAlpha;
	SetAnimationValues(currentAlpha);
}

} // namespace Tools::UI::TabGroup
