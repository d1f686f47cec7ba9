#pragma once

#include "platform/core/Component.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshPath.h"

#include <cstddef>
#include <cstdint>

namespace platform::nav
{

namespace internal
{
class AgentSystem;
}

void RegisterNavComponentTypes();

/// Moves its object over NavMesh::Active(): directly with Move, or along a path to a destination at Speed() in
/// the animation phase of each frame. It writes its position (with the surface height) into the transform and
/// never rotates it; a disabled agent does not move the transform. Moving the transform from outside places the
/// agent on the mesh point nearest to it. Disabling the agent drops its path. Main thread only.
class NavMeshAgent : public core::Component
{
public:
	~NavMeshAgent() override;

	/// Places the agent on the mesh point nearest to position (within the mesh's query extents) and drops its
	/// path. False, changing nothing, when there is no mesh point near.
	bool Warp(math::Vector3 position);
	/// Moves by offset (metres) along the surface at once, sliding along walls and mesh edges; no path finding.
	/// Does nothing when the agent is not on the mesh.
	void Move(math::Vector3 offset);
	/// Finds a path to target and follows it from the next animation phase. False (no path kept) when the agent
	/// is not on the mesh or no path exists; a partial path is followed to its end.
	bool SetDestination(math::Vector3 target);
	/// Stops following the path.
	void ResetPath();

	bool IsOnNavMesh() const { return location.IsValid(); }
	bool HasPath() const { return hasPath; }
	/// Status of the last path asked for; PathInvalid before any.
	NavMeshPathStatus PathStatus() const { return path.Status(); }
	/// The end of the current path (the reachable point nearest to the target).
	math::Vector3 Destination() const;
	/// Metres left along the path; 0 without a path.
	float RemainingDistance() const;

	/// Metres per second along a path. [Limit: >= 0]
	float Speed() const { return speed; }
	void SetSpeed(float value) { speed = value; }
	/// The path ends this far (metres) before its last corner.
	float StoppingDistance() const { return stoppingDistance; }
	void SetStoppingDistance(float value) { stoppingDistance = value; }
	/// Size of the agent in metres; the mesh keeps the agent radius it was built with clear of walls.
	float Radius() const { return radius; }
	void SetRadius(float value) { radius = value; }
	float Height() const { return height; }
	void SetHeight(float value) { height = value; }

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	friend class internal::AgentSystem;
	friend void RegisterNavComponentTypes();

	/// Animation phase: follows the path for deltaTime seconds and writes the transform.
	void Advance(float deltaTime);
	/// The mesh in use, after following a change of NavMesh::Active() or of the transform.
	NavMesh* CurrentMesh();
	/// Moves along the surface towards target, in steps short enough for the surface search.
	void Slide(NavMesh& mesh, math::Vector3 target);
	void WriteTransform();

	internal::AgentSystem* system = nullptr;
	NavMesh* mesh = nullptr;
	NavMeshLocation location;
	NavMeshPath path;
	std::size_t nextCorner = 0;
	std::uint64_t writtenStamp = 0;
	float speed = 3.5f;
	float stoppingDistance = 0.0f;
	float radius = 0.5f;
	float height = 2.0f;
	bool hasPath = false;
};

} // namespace platform::nav
