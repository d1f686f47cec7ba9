#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastBatch.h"
#include "platform/physics/TriangleMesh.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::physics::scenes
{

/// Small deterministic generator (64-bit LCG), so scenes are the same on every run and build.
class SceneRandom
{
public:
	explicit SceneRandom(std::uint64_t seed) : state(seed) {}

	/// Uniform in [low, high).
	float Range(float low, float high)
	{
		state = state * 6364136223846793005ULL + 1442695040888963407ULL;
		const float unit = static_cast<float>(state >> 40) / static_cast<float>(1ULL << 24);
		return low + (high - low) * unit;
	}

private:
	std::uint64_t state;
};

/// A 100 m x 100 m ground mesh at y = 0 (front side up) and colliderCount spheres, turned boxes and capsules on
/// layers 0..3, every seventh a trigger.
inline void FillRandomScene(PhysicsWorld& world, int colliderCount, std::uint64_t seed)
{
	const std::array<math::Vector3, 4> corners{{{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}}};
	const std::array<int, 6> triangles{0, 1, 2, 0, 2, 3};
	std::string error;
	ColliderDesc ground;
	ground.shape = MeshShape{TriangleMesh::Create(corners, triangles, error)};
	world.AddCollider(ground);

	SceneRandom random(seed);
	for (int i = 0; i < colliderCount; ++i)
	{
		ColliderDesc desc;
		desc.pose.position = {random.Range(-50, 50), random.Range(0, 3), random.Range(-50, 50)};
		desc.pose.rotation = math::Quaternion::Euler(random.Range(0, 360), random.Range(0, 360), 0);
		switch (i % 3)
		{
			case 0:
				desc.shape = SphereShape{{}, random.Range(0.2f, 1.5f)};
				break;
			case 1:
				desc.shape = BoxShape{{}, {random.Range(0.2f, 3), random.Range(0.2f, 3), random.Range(0.2f, 3)}};
				break;
			default:
				desc.shape = CapsuleShape{{}, random.Range(0.2f, 0.6f), random.Range(1, 3)};
				break;
		}
		desc.layer = i % 4;
		desc.isTrigger = i % 7 == 0;
		world.AddCollider(desc);
	}
}

/// rayCount rays from 0.5..3 m above the ground in random directions (slightly down or up), 40 m long, with
/// mixed masks and trigger modes.
inline std::vector<RaycastCommand> MakeRandomRays(int rayCount, std::uint64_t seed)
{
	SceneRandom random(seed);
	std::vector<RaycastCommand> rays;
	rays.reserve(static_cast<std::size_t>(rayCount));
	for (int i = 0; i < rayCount; ++i)
	{
		RaycastCommand ray;
		ray.from = {random.Range(-50, 50), random.Range(0.5f, 3), random.Range(-50, 50)};
		ray.direction = math::Vector3{random.Range(-1, 1), random.Range(-0.2f, 0.1f), random.Range(-1, 1)}.Normalized();
		ray.distance = 40.0f;
		ray.layerMask = i % 5 == 0 ? 0b0101u : AllLayers;
		ray.triggers = i % 3 == 0 ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::UseGlobal;
		rays.push_back(ray);
	}
	return rays;
}

} // namespace platform::physics::scenes
