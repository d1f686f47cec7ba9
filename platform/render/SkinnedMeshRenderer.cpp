/*
 * Moves mesh vertices with bones on the CPU and hands the result over as world-space geometry.
 * Geometry asks SkinnedMesh for the current mesh, which compares change stamps and skins again
 * only when one differs. Bounds takes a separate path: it moves cached local boxes by the same
 * bone matrices and so needs no skinning. Stamps, scratch arrays and the output mesh are kept
 * between calls. A mesh without one weight per vertex skips all this and is drawn with the
 * object's matrix.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"

namespace platform::render
{
namespace
{

// An empty box takes the first part as it is; starting from a zero box at the origin would stretch
// the result to reach the origin.
void Grow(std::optional<math::Bounds>& box, const math::Bounds& part)
{
	if (box)
	{
		box->Encapsulate(part);
	}
	else
	{
		box = part;
	}
}

void Grow(std::optional<math::Bounds>& box, math::Vector3 point)
{
	if (box)
	{
		box->Encapsulate(point);
	}
	else
	{
		box = math::Bounds(point, math::Vector3::Zero());
	}
}

/// The skinned copy takes over source's topology and attributes (positions are replaced by skinning).
void CopyTopology(const Mesh& source, Mesh& target)
{
	target.Clear();
	target.SetName(source.Name() + " (Skinned)");
	target.SetIndexFormat(source.GetIndexFormat());
	target.SetVertices(source.Vertices());
	target.SetUv(source.Uv());
	target.SetColors(source.Colors());
	target.SetSubMeshCount(source.SubMeshCount());
	for (int subMesh = 0; subMesh < source.SubMeshCount(); ++subMesh)
	{
		target.SetTriangles(source.GetTriangles(subMesh), subMesh);
	}
}

} // namespace

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> value)
{
	mesh = std::move(value);
	// Without stamps, the next SkinnedMesh call skins again and copies the topology.
	skinnedStamps.clear();
}

std::vector<core::Transform*> SkinnedMeshRenderer::Bones() const
{
	std::vector<core::Transform*> result;
	result.reserve(bones.size());
	for (const core::Handle<core::Transform>& bone : bones)
	{
		result.push_back(bone.Get());
	}
	return result;
}

void SkinnedMeshRenderer::SetBones(std::span<core::Transform* const> values)
{
	bones.assign(values.begin(), values.end());
	skinnedStamps.clear();
}

bool SkinnedMeshRenderer::IsSkinned() const
{
	// One weight per vertex is required because the skinning and box loops index the weights by
	// vertex.
	return mesh && !mesh->BoneWeights().empty() &&
	       mesh->BoneWeights().size() == static_cast<std::size_t>(mesh->VertexCount());
}

math::Matrix4x4 SkinnedMeshRenderer::SkinMatrix(std::size_t bone, const math::Matrix4x4& fallback) const
{
	const std::span<const math::Matrix4x4> bindPoses = mesh->BindPoses();
	const core::Transform* transform = bone < bones.size() ? bones[bone].Get() : nullptr;
	if (transform == nullptr || bone >= bindPoses.size())
	{
		return fallback;
	}
	// The bind pose applies first, taking the vertex into the bone's space, and the bone's matrix
	// then takes it to world space.
	return transform->LocalToWorldMatrix() * bindPoses[bone];
}

const SkinnedMeshRenderer::VertexBoxes& SkinnedMeshRenderer::Boxes() const
{
	// The boxes depend on the mesh alone, so moving bones doesn't rebuild them.
	if (boxesMeshId == mesh->Id() && boxesVersion == mesh->Version())
	{
		return boxes;
	}
	boxes = {};
	const std::span<const math::Vector3> vertices = mesh->Vertices();
	const std::span<const BoneWeight> weights = mesh->BoneWeights();
	for (std::size_t v = 0; v < vertices.size(); ++v)
	{
		const BoneWeight& weight = weights[v];
		if (weight.weight0 > 0.0f)
		{
			const std::size_t bone = static_cast<std::size_t>(weight.boneIndex0);
			if (boxes.perBone.size() <= bone)
			{
				boxes.perBone.resize(bone + 1);
			}
			Grow(boxes.perBone[bone], vertices[v]);
		}
		// A vertex with weight 0.25 passes both tests and enters both boxes; one with weight 1
		// enters only its bone's box.
		if (weight.weight0 < 1.0f)
		{
			Grow(boxes.partial, vertices[v]);
		}
	}
	boxesMeshId = mesh->Id();
	boxesVersion = mesh->Version();
	return boxes;
}

math::Bounds SkinnedMeshRenderer::Bounds() const
{
	const math::Matrix4x4 own = GetTransform().LocalToWorldMatrix();
	if (!mesh)
	{
		return math::Bounds(GetTransform().Position(), math::Vector3::Zero());
	}
	if (!IsSkinned())
	{
		return TransformBounds(mesh->GetBounds(), own);
	}
	const VertexBoxes& local = Boxes();
	std::optional<math::Bounds> world;
	for (std::size_t bone = 0; bone < local.perBone.size(); ++bone)
	{
		if (local.perBone[bone])
		{
			Grow(world, TransformBounds(*local.perBone[bone], SkinMatrix(bone, own)));
		}
	}
	if (local.partial)
	{
		// A partly bound vertex lands on the line between its bone and renderer positions; both
		// ends are inside the joined box, so the vertex is too.
		Grow(world, TransformBounds(*local.partial, own));
	}
	return world.value_or(math::Bounds(GetTransform().Position(), math::Vector3::Zero()));
}

bool SkinnedMeshRenderer::PoseChanged()
{
	const std::size_t count = 3 + bones.size();
	bool changed = skinnedStamps.size() != count;
	skinnedStamps.resize(count);
	const auto update = [&](std::size_t index, std::uint64_t value)
	{
		// The stamp is stored even after a change was found, so one call brings them all up to
		// date and the next can return false.
		changed = changed || skinnedStamps[index] != value;
		skinnedStamps[index] = value;
	};
	update(0, mesh->Id());
	update(1, mesh->Version());
	update(2, GetTransform().ChangeStamp());
	for (std::size_t bone = 0; bone < bones.size(); ++bone)
	{
		const core::Transform* transform = bones[bone].Get();
		// A destroyed bone changes the result too: its vertices fall back to the renderer's transform.
		update(3 + bone, transform != nullptr ? transform->ChangeStamp() : ~std::uint64_t{0});
	}
	return changed;
}

std::shared_ptr<const Mesh> SkinnedMeshRenderer::SkinnedMesh()
{
	if (!IsSkinned())
	{
		return nullptr;
	}
	// Must be worked out before PoseChanged, which overwrites the stamps compared here.
	const bool topologyChanged =
		!skinned || skinnedStamps.size() < 2 || skinnedStamps[0] != mesh->Id() || skinnedStamps[1] != mesh->Version();
	if (!PoseChanged())
	{
		return skinned;
	}
	if (!skinned)
	{
		// This one output mesh is updated in place, so pointers returned earlier show the new
		// pose.
		skinned = std::make_shared<Mesh>();
	}
	if (topologyChanged)
	{
		CopyTopology(*mesh, *skinned);
	}
	const math::Matrix4x4 own = GetTransform().LocalToWorldMatrix();
	matrices.resize(bones.size());
	for (std::size_t bone = 0; bone < bones.size(); ++bone)
	{
		matrices[bone] = SkinMatrix(bone, own);
	}
	const std::span<const math::Vector3> sourcePositions = mesh->Vertices();
	const std::span<const math::Vector3> sourceNormals = mesh->Normals();
	const std::span<const BoneWeight> weights = mesh->BoneWeights();
	const bool withNormals = sourceNormals.size() == sourcePositions.size();
	positions.resize(sourcePositions.size());
	normals.resize(withNormals ? sourceNormals.size() : 0);
	for (std::size_t v = 0; v < sourcePositions.size(); ++v)
	{
		const std::size_t bone = static_cast<std::size_t>(weights[v].boneIndex0);
		// A bone index beyond the list follows the renderer's transform, as a missing bone does.
		const math::Matrix4x4& skin = bone < matrices.size() ? matrices[bone] : own;
		const float weight = weights[v].weight0;
		const math::Vector3 rigid = own.MultiplyPoint3x4(sourcePositions[v]);
		// Weight 0 gives the renderer's position and 1 the bone's: with rigid x = 2, skinned x = 6
		// and weight 0.25, x becomes 3.
		positions[v] = rigid + (skin.MultiplyPoint3x4(sourcePositions[v]) - rigid) * weight;
		if (withNormals)
		{
			const math::Vector3 rigidNormal = own.MultiplyVector(sourceNormals[v]);
			// Scaling and blending can change a normal's length, so it is normalised again.
			normals[v] = (rigidNormal + (skin.MultiplyVector(sourceNormals[v]) - rigidNormal) * weight).Normalized();
		}
	}
	skinned->SetVertices(positions);
	// The list is empty when the source doesn't have one normal per vertex.
	skinned->SetNormals(normals);
	skinned->RecalculateBounds();
	return skinned;
}

std::optional<RendererGeometry> SkinnedMeshRenderer::Geometry(const ViewInfo& /*view*/)
{
	if (!mesh)
	{
		return std::nullopt;
	}
	if (!IsSkinned())
	{
		return RendererGeometry{mesh, GetTransform().LocalToWorldMatrix(), nullptr};
	}
	// The positions are already in world space; the object's matrix would move them a second time.
	return RendererGeometry{SkinnedMesh(), math::Matrix4x4::Identity(), nullptr};
}

} // namespace platform::render
