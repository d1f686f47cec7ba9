#pragma once

#include "match/ai/behaviour/UnitTask.h"
#include "platform/math/Vector3.h"

#include <optional>

namespace Zarnok
{

/// Walks to a point chosen by movementType and succeeds on arrival; fails when timeout seconds of ticks pass
/// first. Speed is moveSpeed while at least accelerationTime seconds of the timeout remain, then falls linearly to
/// startMoveSpeed. A movement type it cannot serve is a configuration error (thrown, naming the value); on a map
/// without extraction zones ExtractionZone fails.
class MoveTo final : public UnitAction
{
public:
	/// Tries at a reachable random point for RandomPointOnNavmesh.
	static constexpr int NavmeshPointAttempts = 3;

	int movementType = static_cast<int>(MovementType::RandomPointsIdle);
	bool moveInLookDirection = false;
	bool lookInMooveDirection = true;
	float startMoveSpeed = 1.0f;
	float moveSpeed = 1.0f;
	float accelerationTime = 0.0f;
	float stopDistance = 1.0f;
	float randomWalkRadius = 5.0f;
	float maxPathLength = 10.0f;
	float timeout = 5.0f;

	/// 0 for fewer than two corners, else the sum of the straight legs.
	static float PathLength(const platform::nav::NavMeshPath& path);

protected:
	void OnStart() override;
	platform::bt::TaskStatus OnUpdate() override;
	void OnEnd() override;

private:
	platform::math::Vector3 RandomPointNear(UnitAiBehaviour& brain, const Unit& unit) const;
	platform::math::Vector3 RandomReachablePoint(UnitAiBehaviour& brain, const Unit& unit) const;
	std::optional<platform::math::Vector3> CurrentPoint(const UnitAiBehaviour& brain, const Unit& unit) const;

	/// Chosen at start for the movement types whose point stays put; none without an extraction zone.
	std::optional<platform::math::Vector3> targetPoint;
	float timeoutTimer = 0.0f;
};

} // namespace Zarnok
