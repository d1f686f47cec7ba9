#pragma once

#include "match/ai/behaviour/UnitTask.h"

namespace Zarnok
{

/// Success while the unit's health fraction (current over maximum) is below healthFactor.
class IsMyHealthLowerThan final : public UnitConditional
{
public:
	float healthFactor = 0.0f;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success while the target exists and its health fraction is below healthFactor.
class IsTargetHealthLowerThan final : public UnitConditional
{
public:
	float healthFactor = 0.0f;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success while the unit is in a bush.
class AmIInTheBush final : public UnitConditional
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success when the unit's backpack has no empty slot, or, with a load limit, carries at least its load capacity.
/// Failure without a backpack.
class IsBackPackFull final : public UnitConditional
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success when the running tutorial's story flags share a bit with flag (TutorialStoryFlags bits); failure with
/// no tutorial running.
class TutorialFlagCheck final : public UnitConditional
{
public:
	int flag = 0;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

} // namespace Zarnok
