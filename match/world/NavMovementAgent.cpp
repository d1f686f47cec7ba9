/*
 * Passes each movement call unchanged to the navigation-mesh agent it refers to, so callers can
 * depend on the IMovementAgent interface alone.
 */
#include "match/world/NavMovementAgent.h"

#include "platform/nav/NavMeshAgent.h"

namespace Zarnok
{

bool NavMovementAgent::Warp(platform::math::Vector3 position)
{
	return agent.Warp(position);
}

void NavMovementAgent::Move(platform::math::Vector3 offset)
{
	agent.Move(offset);
}

void NavMovementAgent::SetSpeed(float speed)
{
	agent.SetSpeed(speed);
}

void NavMovementAgent::SetEnabled(bool enabled)
{
	agent.SetEnabled(enabled);
}

} // namespace Zarnok
