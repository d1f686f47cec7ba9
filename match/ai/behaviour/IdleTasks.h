#pragma once

#include "match/ai/behaviour/UnitTask.h"

namespace Zarnok
{

/// Success when the mob's idle behaviour is behaviour (a MobIdleBehaviour value).
class IdleBehaviourCheck final : public UnitConditional
{
public:
	int behaviour = 0;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Walks to the current point of the mob's patrol route (from the first when the index is not one of the route's)
/// and succeeds within SwitchDistance of it, the next point (wrapping) becoming the current one. Fails without a
/// route with points.
class Patrol final : public UnitAction
{
public:
	static constexpr float StopDistance = 0.1f;
	static constexpr float SwitchDistance = 0.3f;

	float gaz = 0.5f;

protected:
	void OnStart() override;
	platform::bt::TaskStatus OnUpdate() override;
	void OnEnd() override;
};

/// Walks to the owner's wanderingTargetPosition and succeeds within SuccessDistance of it; the subclasses pick the
/// goal when they start.
class Wander : public UnitAction
{
public:
	static constexpr float StopDistance = 0.3f;
	static constexpr float SuccessDistance = 0.7f;

	float gaz = 0.5f;

protected:
	platform::bt::TaskStatus OnUpdate() override;
	void OnEnd() override;
};

/// Wanders to a random point of one of the mob's wandering bounds (each as likely); fails without bounds.
class WanderInbounds final : public Wander
{
protected:
	void OnStart() override;
	platform::bt::TaskStatus OnUpdate() override;

private:
	bool hasGoal = false;
};

/// Wanders to a random point within a radius drawn between randomRadiusMin and randomRadiusMax around the unit
/// (so the goal may lie nearer than randomRadiusMin).
class WanderAnywhere final : public Wander
{
public:
	float randomRadiusMin = 5.0f;
	float randomRadiusMax = 8.0f;

protected:
	void OnStart() override;
};

} // namespace Zarnok
