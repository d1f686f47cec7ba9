/*
 * Moves an agent over the active mesh and keeps its mesh location and transform in step. Move,
 * SetDestination and Advance begin with CurrentMesh, which snaps the agent again when the active
 * mesh or the transform's change stamp differs from what was last recorded. Move and Advance then
 * go through Slide and finish with WriteTransform, which records the new stamp so that the agent's
 * own write is not mistaken for an outside move.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Transform.h"
#include "platform/nav/internal/AgentSystem.h"

#include <algorithm>
#include <cmath>

namespace platform::nav
{

namespace
{

// Longest stretch one surface move covers; Detour's surface search visits a bounded number of polygons.
constexpr float MaxSlideStep = 1.0f;
constexpr int MaxSlideSteps = 1000;

} // namespace

NavMeshAgent::~NavMeshAgent()
{
	if (system != nullptr)
	{
		system->Remove(*this);
	}
}

bool NavMeshAgent::Warp(math::Vector3 position)
{
	NavMesh* active = NavMesh::Active();
	if (active == nullptr)
	{
		return false;
	}
	const NavMeshLocation found = active->Locate(position, AllAreas);
	if (!found.IsValid())
	{
		return false;
	}
	// Recorded before the next CurrentMesh call, which would otherwise see a changed mesh and
	// locate the agent again.
	mesh = active;
	location = found;
	ResetPath();
	WriteTransform();
	return true;
}

void NavMeshAgent::Move(math::Vector3 offset)
{
	NavMesh* current = CurrentMesh();
	if (current == nullptr)
	{
		return;
	}
	Slide(*current, location.position + offset);
	WriteTransform();
}

bool NavMeshAgent::SetDestination(math::Vector3 target)
{
	NavMesh* current = CurrentMesh();
	hasPath = current != nullptr && current->CalculatePath(location.position, target, AllAreas, path);
	// Corner 0 is where the path starts, at the agent's own location, so following begins with
	// corner 1.
	nextCorner = 1;
	return hasPath;
}

void NavMeshAgent::ResetPath()
{
	hasPath = false;
	path.ClearCorners();
	nextCorner = 0;
}

math::Vector3 NavMeshAgent::Destination() const
{
	return path.Corners().empty() ? location.position : path.Corners().back();
}

float NavMeshAgent::RemainingDistance() const
{
	if (!hasPath)
	{
		return 0.0f;
	}
	const auto corners = path.Corners();
	float remaining = 0.0f;
	math::Vector3 from = location.position;
	for (std::size_t corner = nextCorner; corner < corners.size(); ++corner)
	{
		remaining += math::Vector3::Distance(from, corners[corner]);
		from = corners[corner];
	}
	return remaining;
}

void NavMeshAgent::OnEnable()
{
	internal::AgentSystem::Acquire().Add(*this);
	// Forgetting the mesh makes CurrentMesh treat an active one as new, which drops any path and
	// snaps the agent to the transform.
	mesh = nullptr;
	CurrentMesh();
}

void NavMeshAgent::OnDisable()
{
	if (system != nullptr)
	{
		system->Remove(*this);
	}
}

void NavMeshAgent::Advance(float deltaTime)
{
	NavMesh* current = CurrentMesh();
	if (current == nullptr)
	{
		return;
	}
	float budget = hasPath ? speed * deltaTime : 0.0f;
	const auto corners = path.Corners();
	while (hasPath && budget > 0.0f)
	{
		const bool isLastLeg = nextCorner + 1 >= corners.size();
		const math::Vector3 corner = corners[nextCorner];
		const float leg = math::Vector3::Distance(location.position, corner);
		const float wanted = isLastLeg ? leg - stoppingDistance : leg;
		// Budget left over at a corner carries into the next leg: with 0.5 to spend and a corner
		// 0.2 away, 0.3 remains. On the last leg, 2 metres with a stopping distance of 0.5 leaves
		// 1.5 to walk.
		if (wanted <= budget)
		{
			if (wanted > 0.0f)
			{
				Slide(*current, math::Vector3::MoveTowards(location.position, corner, wanted));
			}
			// wanted is negative when the agent already stands inside the stopping distance; the
			// clamp keeps that from adding to the budget.
			budget -= std::max(wanted, 0.0f);
			++nextCorner;
			hasPath = !isLastLeg;
			continue;
		}
		Slide(*current, math::Vector3::MoveTowards(location.position, corner, budget));
		budget = 0.0f;
	}
	WriteTransform();
}

NavMesh* NavMeshAgent::CurrentMesh()
{
	NavMesh* active = NavMesh::Active();
	const core::Transform& transform = GetTransform();
	// Only a mesh change drops the path. After an outside move the path is kept and followed from
	// the new location.
	if (active != mesh)
	{
		ResetPath();
	}
	if (active != mesh || transform.ChangeStamp() != writtenStamp)
	{
		// A new mesh, or the transform was moved from outside: start from the mesh point nearest to it.
		mesh = active;
		location = active != nullptr ? active->Locate(transform.Position(), AllAreas) : NavMeshLocation{};
		// Stored even when no mesh point was found, so the search is not repeated until the
		// transform or the mesh changes.
		writtenStamp = transform.ChangeStamp();
	}
	return location.IsValid() ? mesh : nullptr;
}

void NavMeshAgent::Slide(NavMesh& current, math::Vector3 target)
{
	const math::Vector3 start = location.position;
	const math::Vector3 offset = target - start;
	// An offset of 2.5 metres gives 3 steps of about 0.83, and a zero offset still gives one.
	// Beyond 1000 metres the count stays at its cap and the steps grow longer.
	const int steps = std::clamp(static_cast<int>(std::ceil(offset.Magnitude() / MaxSlideStep)), 1, MaxSlideSteps);
	for (int step = 1; step <= steps; ++step)
	{
		// Targets stay on the original straight line, so a wall that deflects one step does not
		// shift the later targets.
		location = current.MoveAlongSurface(location, start + offset * (static_cast<float>(step) / steps), AllAreas);
	}
}

void NavMeshAgent::WriteTransform()
{
	core::Transform& transform = GetTransform();
	if (location.IsValid() && !(transform.Position() == location.position))
	{
		transform.SetPosition(location.position);
	}
	writtenStamp = transform.ChangeStamp();
}

} // namespace platform::nav
