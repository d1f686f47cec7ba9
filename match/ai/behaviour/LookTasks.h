#pragma once

#include "match/ai/behaviour/UnitTask.h"
#include "platform/math/Vector3.h"

namespace Zarnok
{

/// At start the tree looks by movementType from now on (a MovementType value; see lookAtMovementType) and turns
/// with rotationDampingFactor; succeeds at once.
class LookAt final : public UnitAction
{
public:
	float rotationDampingFactor = 1.0f;
	int movementType = 0;

protected:
	void OnStart() override;
	platform::bt::TaskStatus OnUpdate() override;
};

/// Stands and glances directionsCount times into the rear half, one glance every duration seconds of ticks;
/// succeeds after the last.
class LookAround final : public UnitAction
{
public:
	float duration = 2.0f;
	float directionsCount = 2.0f;

protected:
	void OnStart() override;
	platform::bt::TaskStatus OnUpdate() override;

private:
	float timer = 0.0f;
	float directions = 0.0f;
};

/// Walks straight along the world's z axis for 0.5 to 2 s of ticks, each start of any MoveInDirection the other
/// way (+z first).
class MoveInDirection final : public UnitAction
{
public:
	/// The direction of the next start: +1 or -1.
	static int NextSign() { return sign; }

protected:
	void OnStart() override;
	platform::bt::TaskStatus OnUpdate() override;

private:
	static inline int sign = 1;
	float timer = 0.0f;
	platform::math::Vector3 direction;
};

/// Success when terrain lies within checkRange metres straight ahead of the unit (trigger colliders ignored).
class HasObstacle final : public UnitAction
{
public:
	float checkRange = 3.0f;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Does nothing and ends with the runtime's default result.
class WanderOnNavmesh final : public UnitAction
{
public:
	float radius = 5.0f;
	float maxPathLength = 10.0f;
};

} // namespace Zarnok
