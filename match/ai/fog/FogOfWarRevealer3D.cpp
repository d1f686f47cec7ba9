/*
 * Runs one eye of the fog: a fan of rays goes out as a job batch, and its hits become a visibility
 * mesh and a reached flag for each hideable. Computations start only while the eye is registered
 * with the world. CalculateLineOfSightSlot fills the buffers in work on the main thread and
 * schedules the jobs; LateUpdate waits for them and applies the results. In between the workers
 * use those buffers, so a restart, deregistration or detach goes through DiscardPending first.
 * TestPointSlot stands apart and answers at once with a raycast of its own.
 */
#include "match/ai/fog/FogOfWarRevealer3D.h"

#include "match/ai/fog/FogOfWarHideable.h"
#include "match/ai/fog/FogOfWarWorld.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/jobs/JobSystem.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

#include <algorithm>
#include <array>
#include <memory>

namespace FOW
{

using platform::math::Vector3;

namespace
{

constexpr int RaysPerJob = 32;
constexpr int HidersPerJob = 16;
constexpr float MeshBoundsSize = 100.0f;
constexpr float EyeProbeRadius = 0.01f;

} // namespace

// Builds on the captured position, not the live transform, so a computation has to store position
// before it asks for the eye.
Vector3 FogOfWarRevealer3D::getEyePos() const
{
	return position + Vector3::Up() * EyeOffset();
}

void FogOfWarRevealer3D::OnEnable()
{
	registerRevealer();
}

void FogOfWarRevealer3D::OnDisable()
{
	deregisterRevealer();
}

// Without a world the eye only joins the waiting queue; the world calls back through
// registerRevealer when it initialises. With one, a full registry leaves the eye unregistered and
// without a mesh entry.
void FogOfWarRevealer3D::RegisterSlot()
{
	FogOfWarWorld* world = FogOfWarWorld::Instance();
	if (world == nullptr)
	{
		FogOfWarWorld::QueueRevealer(*this);
		return;
	}
	if (isRegistered)
	{
		platform::core::Log::Warning("Tried to double register revealer");
		return;
	}
	if (!world->registerRevealer(*this))
	{
		return;
	}
	// Set before the first computation, which returns at once for an unregistered eye.
	isRegistered = true;
	EnsureMaskMesh();
	maskMeshes.push_back(meshFilter);
	CalculateLineOfSight();
}

void FogOfWarRevealer3D::deregisterRevealer()
{
	FogOfWarWorld* world = FogOfWarWorld::Instance();
	if (world == nullptr)
	{
		FogOfWarWorld::DequeueRevealer(*this);
		return;
	}
	if (!isRegistered)
	{
		return;
	}
	DiscardPending();
	// Walks a copy, so the loop stays valid should a hideable's reaction change hidersSeen.
	for (FogOfWarHideable* hideable : std::vector<FogOfWarHideable*>(hidersSeen))
	{
		hideable->RemoveRevealer(*this);
	}
	hidersSeen.clear();
	isRegistered = false;
	world->deRegisterRevealer(*this);
	std::erase(maskMeshes, meshFilter);
}

// Leaves the registry, the hideables and maskMeshes alone: the world calls this while walking its
// revealers and clears all three itself afterwards. With isRegistered reset, the eye can register
// again with a later world.
void FogOfWarRevealer3D::DetachFromWorld()
{
	DiscardPending();
	hidersSeen.clear();
	isRegistered = false;
}

void FogOfWarRevealer3D::ForgetHideable(FogOfWarHideable& hideable)
{
	std::erase(hidersSeen, &hideable);
	// The entry is nulled rather than erased because results[i] belongs to hiderRefs[i]; erasing
	// would shift every later flag onto the wrong hideable. The jobs do not read hiderRefs, so a
	// pending computation need not be waited for.
	std::replace(work.hiderRefs.begin(), work.hiderRefs.end(), &hideable, static_cast<FogOfWarHideable*>(nullptr));
}

// Creates the child once and reuses it for later registrations. Its zero position and identity
// rotation keep it aligned with the eye, in whose local space the mesh is built.
void FogOfWarRevealer3D::EnsureMaskMesh()
{
	if (meshFilter != nullptr)
	{
		return;
	}
	platform::core::SceneObject& child = platform::core::SceneObject::Create("mask_mesh", &Object());
	child.GetTransform().SetLocalPosition(Vector3::Zero());
	child.GetTransform().SetLocalRotation(platform::math::Quaternion::Identity());
	meshFilter = &child.AddComponent<platform::render::MeshFilter>();
	meshFilter->SetSharedMesh(std::make_shared<platform::render::Mesh>("visibilityCone"));
}

void FogOfWarRevealer3D::CalculateLineOfSightSlot()
{
	if (!isRegistered)
	{
		return;
	}
	// A computation still pending (scheduled twice before a late update) is superseded by this one.
	DiscardPending();
	const platform::core::Transform& transform = GetTransform();
	position = transform.Position();
	const int rayCount = FanRayCount(ViewAngle(), RaycastResolution());
	// ApplyResults uploads 16-bit indices, hence the upper limit. A refused count schedules
	// nothing, so the last applied mesh and hidersSeen stay as they were.
	if (rayCount < 1 || static_cast<std::size_t>(rayCount) >= platform::render::Mesh::MaxVertices16)
	{
		platform::core::Log::Warning("FogOfWarRevealer3D: unsupported ray count " + std::to_string(rayCount) +
		                             " on " + Object().Name());
		return;
	}

	work.commands.resize(static_cast<std::size_t>(rayCount));
	work.raycastResults.assign(work.commands.size(), {});
	// Rays report nothing for a collider they start in: an eye inside geometry is blocked at once.
	std::array<platform::physics::Collider*, 1> inside{};
	const bool eyeBlocked = platform::physics::Physics::OverlapSphereNonAlloc(
								getEyePos(), EyeProbeRadius, ObstacleMask(),
								platform::physics::QueryTriggerInteraction::Ignore, inside) > 0;
	FillFanCommands(getEyePos(), transform.Forward(), ViewAngle(), eyeBlocked ? 0.0f : ViewRadius(), ObstacleMask(),
	                work.commands);

	// Copies what the workers need from the hideables here, on the main thread. Entry i of
	// hiderRefs, hiders and results stands for the same hideable. Only x and z are taken, so
	// height plays no part in the reach test.
	const std::span<FogOfWarHideable* const> registered = FogOfWarWorld::Hiders();
	work.hiderRefs.assign(registered.begin(), registered.end());
	work.hiders.resize(registered.size());
	for (std::size_t i = 0; i < registered.size(); ++i)
	{
		const Vector3 at = registered[i]->Position();
		work.hiders[i] = HiderData{at.x, at.z, registered[i]->Radius()};
	}
	work.results.assign(registered.size(), 0);

	platform::jobs::JobSystem& jobs = platform::jobs::JobSystem::Default();
	const platform::jobs::JobHandle rays = platform::physics::Physics::ScheduleRaycastBatch(
		jobs, work.commands, work.raycastResults, RaysPerJob, platform::jobs::JobHandle());
	const platform::math::Matrix4x4 worldToLocal = transform.WorldToLocalMatrix();
	const bool closed = IsFullCircle(ViewAngle());
	// The jobs hold a bare pointer to work, so its buffers must not be resized or destroyed until
	// jobHandle has completed. The matrix and the closed flag are captured by value, which keeps
	// the workers off the transform.
	Computation* job = &work;
	const platform::jobs::JobHandle mesh = jobs.Schedule(
		[job, worldToLocal, closed] { BuildFanMesh(job->commands, job->raycastResults, worldToLocal, closed, job->mesh); },
		rays);
	// Depends on the rays alone, so it may run beside the mesh job: both read the hits and write
	// to separate buffers.
	const platform::jobs::JobHandle tests = jobs.ScheduleParallelFor(
		static_cast<int>(work.hiders.size()), HidersPerJob,
		[job](int i) {
			const auto index = static_cast<std::size_t>(i);
			job->results[index] = FanReachesHider(job->commands, job->raycastResults, job->hiders[index]) ? 1 : 0;
		},
		rays);
	work.jobHandle = platform::jobs::JobSystem::CombineDependencies(mesh, tests);
	work.pending = true;
}

// Has to wait rather than just drop the handle, since running jobs still write into the buffers
// the caller is about to reuse or give up.
void FogOfWarRevealer3D::DiscardPending()
{
	if (!work.pending)
	{
		return;
	}
	work.pending = false;
	work.jobHandle.Complete();
	work.jobHandle = {};
}

void FogOfWarRevealer3D::LateUpdate()
{
	if (!work.pending)
	{
		return;
	}
	work.pending = false;
	work.jobHandle.Complete();
	work.jobHandle = {};
	ApplyResults();
}

void FogOfWarRevealer3D::ApplyResults()
{
	platform::render::Mesh& cone = *meshFilter->SharedMesh();
	cone.SetIndexFormat(platform::render::IndexFormat::UInt16);
	// The old triangles go first; otherwise they could point past the end of a shorter new vertex
	// list.
	cone.SetTriangles({}, 0);
	cone.SetVertices(work.mesh.vertices);
	cone.SetTriangles(work.mesh.indices, 0);
	cone.SetBounds(platform::math::Bounds(Vector3::Zero(), Vector3::One() * MeshBoundsSize));

	// Only changes are passed on. With flags 1, 0 and just the second hideable in hidersSeen, the
	// first is added and the second removed; an unchanged flag notifies nobody.
	for (std::size_t i = 0; i < work.hiderRefs.size(); ++i)
	{
		FogOfWarHideable* hideable = work.hiderRefs[i];
		if (hideable == nullptr)
		{
			continue;
		}
		const bool seen = std::find(hidersSeen.begin(), hidersSeen.end(), hideable) != hidersSeen.end();
		if (work.results[i] != 0 && !seen)
		{
			hidersSeen.push_back(hideable);
			hideable->AddRevealer(*this);
		}
		else if (work.results[i] == 0 && seen)
		{
			std::erase(hidersSeen, hideable);
			hideable->RemoveRevealer(*this);
		}
	}
}

// Uses the live transform, so the answer does not depend on when the last computation ran. With
// radius 15, unobscured radius 1 and angle 90, a point 0.5 behind the eye skips the range and
// angle checks, while one at distance 10 and 50 degrees off fails because 50 >= 45. Both kinds
// still need an unobstructed ray.
bool FogOfWarRevealer3D::TestPointSlot(Vector3 point) const
{
	const FogOfWarWorld* world = FogOfWarWorld::Instance();
	float reach = ViewRadius();
	if (RevealHidersInFadeOutZone() && world != nullptr && world->UsingBlur())
	{
		// For instance, radius 15 and soften distance 3 give a reach of 18.
		reach += world->SoftenDistance();
	}
	const Vector3 eye = GetTransform().Position() + Vector3::Up() * EyeOffset();
	const Vector3 toPoint = point - eye;
	const float distance = toPoint.Magnitude();
	if (distance >= UnobscuredRadius())
	{
		if (distance >= reach)
		{
			return false;
		}
		if (Vector3::Angle(GetTransform().Forward(), toPoint) >= ViewAngle() * 0.5f)
		{
			return false;
		}
	}
	return !platform::physics::Physics::Raycast(eye, toPoint, distance, ObstacleMask(),
	                                            platform::physics::QueryTriggerInteraction::Ignore)
	            .has_value();
}

} // namespace FOW
