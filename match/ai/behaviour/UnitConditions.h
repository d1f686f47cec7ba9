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

} // namespace Zarnok
