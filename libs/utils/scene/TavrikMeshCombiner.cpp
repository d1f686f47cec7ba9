/*
 * Fuses the meshes found under an object into one skinned mesh whose bones are the original
 * transforms. Combine filters the mesh holders, then fills bones, bind poses, weights and parts in
 * a single loop, so one index means the same source in each list. Scene objects are changed only
 * after the merge has succeeded, which leaves the sources visible when it is refused.
 */
#include "libs/utils/scene/TavrikMeshCombiner.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <memory>

using platform::render::BoneWeight;
using platform::render::CombineInstance;
using platform::render::Material;
using platform::render::Mesh;
using platform::render::MeshFilter;
using platform::render::MeshRenderer;

namespace
{

std::shared_ptr<Material> SharedMaterialOf(const MeshFilter& holder)
{
	const MeshRenderer* renderer = holder.GetComponent<MeshRenderer>();
	return renderer != nullptr ? renderer->SharedMaterial() : nullptr;
}

} // namespace

void TavrikMeshCombiner::Awake()
{
	if (GetComponent<MeshFilter>() == nullptr)
	{
		Object().AddComponent<MeshFilter>();
	}
}

void TavrikMeshCombiner::Start()
{
	Combine();
}

bool TavrikMeshCombiner::IsExcluded(const Transform& transform) const
{
	for (const Transform* at = &transform; at->Parent() != nullptr; at = at->Parent())
	{
		// Entries are compared by the object they resolve to; a destroyed one gives nullptr, which
		// no transform on the way up can equal.
		const bool listed = std::any_of(excludedTransforms.begin(), excludedTransforms.end(),
		                                [at](const TransformHandle& excluded) { return excluded.Get() == at; });
		if (listed)
		{
			return true;
		}
	}
	return false;
}

bool TavrikMeshCombiner::TakesPart(const MeshFilter& holder) const
{
	if (&holder.Object() == &Object() && !IncludeThisTransformToCombine)
	{
		return false;
	}
	return !IsExcluded(holder.GetTransform()) && holder.SharedMesh() != nullptr;
}

void TavrikMeshCombiner::Combine()
{
	std::vector<MeshFilter*> holders = Object().GetComponentsInChildren<MeshFilter>(false);
	std::erase_if(holders, [this](const MeshFilter* holder) { return !TakesPart(*holder); });
	if (holders.empty())
	{
		return;
	}
	if (useOnlyMeshesWithSameMaterial)
	{
		// The first holder sets the material, and one without a renderer counts as having nullptr.
		// It matches itself, so the list cannot become empty and front() below stays valid.
		const std::shared_ptr<Material> first = SharedMaterialOf(*holders.front());
		std::erase_if(holders, [&first](const MeshFilter* holder) { return SharedMaterialOf(*holder) != first; });
	}

	std::vector<Transform*> bones;
	std::vector<platform::math::Matrix4x4> bindPoses;
	std::vector<BoneWeight> weights;
	std::vector<CombineInstance> parts;
	for (std::size_t i = 0; i < holders.size(); ++i)
	{
		Transform& bone = holders[i]->GetTransform();
		const std::shared_ptr<Mesh>& source = holders[i]->SharedMesh();
		bones.push_back(&bone);
		// Cancels the local-to-world matrix baked into the part below, so a vertex stays in place
		// until its transform moves.
		bindPoses.push_back(bone.WorldToLocalMatrix());
		// Weights must follow the vertex order of the parts: sources with 3 and 2 vertices give
		// the bone indices 0, 0, 0, 1, 1.
		weights.insert(weights.end(), static_cast<std::size_t>(source->VertexCount()),
		               BoneWeight{static_cast<int>(i), 1.0f});
		parts.push_back({source, 0, bone.LocalToWorldMatrix()});
	}
	auto combined = std::make_shared<Mesh>(Object().Name() + " (Combined)");
	if (!combined->CombineMeshes(parts, true, true))
	{
		platform::core::Log::Error("TavrikMeshCombiner on " + Object().FullPath() + ": the meshes were not combined");
		return;
	}

	// With the same-material rule off, parts that had other materials are drawn with this one too.
	MeshRenderer* firstRenderer = holders.front()->GetComponent<MeshRenderer>();
	const std::shared_ptr<Material> material = firstRenderer != nullptr ? firstRenderer->GetMaterial() : nullptr;
	platform::render::SkinnedMeshRenderer* renderer = GetComponent<platform::render::SkinnedMeshRenderer>();
	if (renderer == nullptr)
	{
		renderer = &Object().AddComponent<platform::render::SkinnedMeshRenderer>();
	}
	skinnedMeshRenderer = renderer;
	// Only the renderers are switched off. The objects stay active, so their transforms keep
	// driving the bones and a later Combine still finds their holders.
	for (MeshFilter* holder : holders)
	{
		if (MeshRenderer* own = holder->GetComponent<MeshRenderer>())
		{
			own->SetEnabled(false);
		}
	}

	combined->SetBoneWeights(weights);
	combined->SetBindPoses(bindPoses);
	combined->UploadMeshData(false);
	combined->RecalculateBounds();

	renderer->SetBones(bones);
	renderer->SetSharedMesh(combined);
	renderer->SetShadowCasting(platform::render::ShadowCastingMode::Off);
	renderer->SetReceiveShadows(false);
	renderer->SetSkinnedMotionVectors(false);
	renderer->SetMotionVectors(platform::render::MotionVectorGenerationMode::ForceNoMotion);
	renderer->SetUseLightProbes(false);
	renderer->SetReflectionProbes(reflectionProbeUsabe);
	// The bounds computed above fit the pose at combining time, and the children may move out of
	// them.
	renderer->SetUpdateWhenOffscreen(true);
	// One bone is enough, as each vertex has a single weight.
	renderer->SetQuality(platform::render::SkinQuality::Bone1);

	if (MeshFilter* result = GetComponent<MeshFilter>())
	{
		result->SetSharedMesh(combined);
	}
	renderer->SetSharedMaterial(material);
	// Comes last, so listeners find the renderer and the mesh holder already filled.
	OnCombined.Raise();
}
