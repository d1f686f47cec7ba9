#pragma once

#include "match/ai/fog/FogOfWarFan.h"
#include "match/ai/fog/FogOfWarRevealer.h"
#include "platform/jobs/JobHandle.h"
#include "platform/physics/RaycastBatch.h"

#include <span>
#include <vector>

namespace platform::render
{
class MeshFilter;
}

namespace FOW
{

/// An eye on the ground: every frame it casts its fan of rays as one batch on the job system, builds its
/// visibility mesh and tests the hideables on workers, and takes the results over in its late update. The mesh
/// sits on a child object "mask_mesh"; the fog pass draws the holders of MaskMeshes(). Main thread only.
class FogOfWarRevealer3D : public FogOfWarRevealer
{
public:
	/// Holders of every registered revealer's visibility mesh.
	static std::span<platform::render::MeshFilter* const> MaskMeshes() { return maskMeshes; }
	/// Forgets every holder (the world is going away).
	static void ClearMaskMeshes() { maskMeshes.clear(); }

	bool IsRegistered() const { return isRegistered; }
	/// Position + up * eyeOffset, as captured by the last computation.
	platform::math::Vector3 getEyePos() const;
	/// The visibility mesh's holder; nullptr before the first registration.
	platform::render::MeshFilter* MeshHolder() const { return meshFilter; }

	void deregisterRevealer();
	void ForgetHideable(FogOfWarHideable& hideable) override;
	void DetachFromWorld() override;

protected:
	void RegisterSlot() override;
	void CalculateLineOfSightSlot() override;
	bool TestPointSlot(platform::math::Vector3 point) const override;

	void OnEnable() override;
	void OnDisable() override;
	void LateUpdate() override;

private:
	/// The buffers of one computation, owned from scheduling to the late update.
	struct Computation
	{
		std::vector<platform::physics::RaycastCommand> commands;
		std::vector<platform::physics::RaycastResult> raycastResults;
		std::vector<HiderData> hiders;
		/// The hideable of each entry as registered at scheduling; nullptr once it left the world.
		std::vector<FogOfWarHideable*> hiderRefs;
		/// One flag per hideable (char: each worker writes its own byte).
		std::vector<char> results;
		FanMesh mesh;
		platform::jobs::JobHandle jobHandle;
		bool pending = false;
	};

	void EnsureMaskMesh();
	/// Waits for the pending computation and drops its results.
	void DiscardPending();
	void ApplyResults();

	static inline std::vector<platform::render::MeshFilter*> maskMeshes;

	bool isRegistered = false;
	platform::math::Vector3 position;
	platform::render::MeshFilter* meshFilter = nullptr;
	Computation work;
};

} // namespace FOW
