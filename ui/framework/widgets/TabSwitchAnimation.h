#pragma once

#include "platform/core/Component.h"

namespace Tools::UI::TabGroup
{

/// How a tab switch looks between deselected (0) and selected (1), damped towards its target on real time.
class TabSwitchAnimation : public platform::core::Component
{
public:
	/// Aims at target; immediate applies it at once.
	void Animate(float target, bool immediate);
	/// Applies the target as the current value (once).
	void Initialize();
	float CurrentAlpha() const { return currentAlpha; }
	float TargetAlpha() const { return targetAlpha; }

	virtual float Damping() const { return 15.0f; }
	virtual void SetAnimationValues(float alpha) = 0;

protected:
	void Start() override { Initialize(); }

private:
	platform::core::RoutineHandle routine;
	float targetAlpha = 0.0f;
	float currentAlpha = 0.0f;
	bool initialized = false;
};

} // namespace Tools::UI::TabGroup
