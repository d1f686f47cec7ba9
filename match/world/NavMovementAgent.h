#pragma once

#include "match/world/IMovementAgent.h"

namespace platform::nav
{
class NavMeshAgent;
}

namespace Zarnok
{

/// The movement agent over a navigation-mesh agent on the unit's object. The agent must outlive it.
class NavMovementAgent final : public IMovementAgent
{
public:
	explicit NavMovementAgent(platform::nav::NavMeshAgent& navAgent) : agent(navAgent) {}

	bool Warp(platform::math::Vector3 position) override;
	void Move(platform::math::Vector3 offset) override;
	void SetSpeed(float speed) override;
	void SetEnabled(bool enabled) override;

private:
	platform::nav::NavMeshAgent& agent;
};

} // namespace Zarnok
