#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::core
{
class Transform;
}

namespace platform::render
{

class Mesh;

/// How a renderer would blend reflection probes (stored; we have no probes).
enum class ReflectionProbeUsage : std::uint8_t
{
	Off,
	BlendProbes,
	BlendProbesAndSkybox,
	Simple,
};

/// Motion-vector generation of a renderer (stored; we draw no motion vectors).
enum class MotionVectorGenerationMode : std::uint8_t
{
	Camera,
	Object,
	ForceNoMotion,
};

/// Bones that may move one vertex; the renderer skins with one bone per vertex whatever is set.
enum class SkinQuality : std::uint8_t
{
	Auto,
	Bone1,
	Bone2,
	Bone4,
};

/// Draws a mesh whose vertices follow bones: vertex v bound to bone b with weight w lands at
/// w * (bone b's local-to-world * bind pose b) * v, the rest of the weight following the renderer's own transform.
/// Skinning runs on the CPU into a mesh of world-space positions owned by the renderer, redone only when the mesh
/// or a bone moved, and drawn with the identity matrix in one draw call per material. A mesh without usable bone
/// weights (none, or not one per vertex) draws like a MeshRenderer's. Main thread only.
class SkinnedMeshRenderer : public Renderer
{
public:
	const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
	void SetSharedMesh(std::shared_ptr<Mesh> value);
	/// The bones in order; a destroyed bone reads as nullptr (its vertices then follow the renderer's transform).
	std::vector<core::Transform*> Bones() const;
	void SetBones(std::span<core::Transform* const> values);

	bool UpdateWhenOffscreen() const { return updateWhenOffscreen; }
	void SetUpdateWhenOffscreen(bool value) { updateWhenOffscreen = value; }
	bool SkinnedMotionVectors() const { return skinnedMotionVectors; }
	void SetSkinnedMotionVectors(bool value) { skinnedMotionVectors = value; }
	MotionVectorGenerationMode MotionVectors() const { return motionVectors; }
	void SetMotionVectors(MotionVectorGenerationMode value) { motionVectors = value; }
	ReflectionProbeUsage ReflectionProbes() const { return reflectionProbes; }
	void SetReflectionProbes(ReflectionProbeUsage value) { reflectionProbes = value; }
	SkinQuality Quality() const { return quality; }
	void SetQuality(SkinQuality value) { quality = value; }

	/// World box of the skinned vertices: each bone's vertex box moved by that bone's skin matrix.
	math::Bounds Bounds() const override;
	std::optional<RendererGeometry> Geometry(const ViewInfo& view) override;
	/// The skinned mesh in world space, brought up to date; nullptr without a mesh or without usable bone weights.
	std::shared_ptr<const Mesh> SkinnedMesh();

private:
	friend struct RenderDocumentTypes;

	/// Per bone index, the local box of the vertices bound to it; plus the box of vertices not fully bound.
	struct VertexBoxes
	{
		std::vector<std::optional<math::Bounds>> perBone;
		std::optional<math::Bounds> partial;
	};

	bool IsSkinned() const;
	/// Bone i's skin matrix, or the renderer's local-to-world when the bone or its bind pose is missing.
	math::Matrix4x4 SkinMatrix(std::size_t bone, const math::Matrix4x4& fallback) const;
	const VertexBoxes& Boxes() const;
	/// True when the mesh, a bone or the renderer moved since the last skinning.
	bool PoseChanged();

	std::shared_ptr<Mesh> mesh;
	std::vector<core::Handle<core::Transform>> bones;
	std::shared_ptr<Mesh> skinned;
	// Skinning scratch, kept to avoid per-frame allocation.
	std::vector<math::Matrix4x4> matrices;
	std::vector<math::Vector3> positions;
	std::vector<math::Vector3> normals;
	std::vector<std::uint64_t> skinnedStamps; // mesh version, renderer stamp, then per bone stamp
	mutable VertexBoxes boxes;
	mutable std::uint64_t boxesVersion = 0;
	mutable std::uint64_t boxesMeshId = 0;
	ReflectionProbeUsage reflectionProbes = ReflectionProbeUsage::BlendProbes;
	MotionVectorGenerationMode motionVectors = MotionVectorGenerationMode::Object;
	SkinQuality quality = SkinQuality::Auto;
	bool updateWhenOffscreen = false;
	bool skinnedMotionVectors = true;
};

} // namespace platform::render
