#pragma once

#include "match/ai/behaviour/UnitTask.h"

namespace Zarnok
{

/// Success while the tree's target exists, lives and its type is in targetMask.
class HasTarget final : public UnitConditional
{
public:
	int targetMask = AllTargetTypes;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success while the target was seen this frame and its type is in targetMask.
class CanSeeTarget final : public UnitConditional
{
public:
	int targetMask = AllTargetTypes;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success while the target stands nearer than range metres.
class IsInRange final : public UnitConditional
{
public:
	float range = 0.0f;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success while the damage memory holds a hit from a unit that still exists, of a type in
/// targetMask.
class GotDamaged final : public UnitConditional
{
public:
	int targetMask = AllTargetTypes;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Success while the target exists, its type is in targetMask and, on the ground, it lies less than angularMargin
/// degrees off the unit's facing.
class IsAimingTarget final : public UnitConditional
{
public:
	float angularMargin = 5.0f;
	int targetMask = AllTargetTypes;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

} // namespace Zarnok
