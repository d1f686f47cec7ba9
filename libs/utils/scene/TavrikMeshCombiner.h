#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <vector>

namespace platform::core
{
class Transform;
}
namespace TavrikLib::Utils
{
struct SceneDocumentTypes;
}

namespace platform::render
{
class MeshFilter;
}

/// Merges the meshes of its child objects into one skinned mesh in which every source mesh is a rigid bone (weight
/// 1), drawn by one skinned renderer with one material on this object; the children keep moving with their own
/// transforms. Combines when it starts; Combine may run again later. The object needs a mesh holder for the result:
/// one is added on wake when missing. Main thread only.
class TavrikMeshCombiner : public platform::core::Component
{
public:
	using Transform = platform::core::Transform;
	using TransformHandle = platform::core::Handle<Transform>;

	/// Whether a mesh on the combiner's own object takes part.
	bool IncludeThisTransformToCombine = false;

	/// Raised after each combination that found a mesh to combine.
	Event<> OnCombined;

	/// Collects the participating mesh holders under this object (active objects, hierarchy order), builds the
	/// combined mesh, switches their mesh renderers off, puts the result into this object's mesh holder and its
	/// skinned renderer, then raises OnCombined. Nothing happens when no holder takes part. When the parts exceed
	/// the 16-bit vertex limit the combination is refused (logged error), every source renderer stays on and
	/// nothing is raised.
	void Combine();

	bool UseOnlyMeshesWithSameMaterial() const { return useOnlyMeshesWithSameMaterial; }
	void SetUseOnlyMeshesWithSameMaterial(bool value) { useOnlyMeshesWithSameMaterial = value; }
	/// Transforms whose subtrees are left out (set on the object; destroyed entries match nothing).
	const std::vector<TransformHandle>& ExcludedTransform() const { return excludedTransforms; }
	void SetExcludedTransforms(std::vector<TransformHandle> values) { excludedTransforms = std::move(values); }
	/// The reflection-probe mode the combined renderer gets (set on the object).
	void SetReflectionProbeUsage(platform::render::ReflectionProbeUsage value) { reflectionProbeUsabe = value; }
	/// The renderer of the result; nullptr before the first combination.
	platform::render::SkinnedMeshRenderer* SkinnedMeshRenderer() const { return skinnedMeshRenderer.Get(); }

protected:
	void Awake() override;
	void Start() override;

private:
	friend struct TavrikLib::Utils::SceneDocumentTypes;

	/// The take-part rule: not on this object (unless IncludeThisTransformToCombine), not under an excluded
	/// transform, and holding a mesh.
	bool TakesPart(const platform::render::MeshFilter& holder) const;
	bool IsExcluded(const Transform& transform) const;

	bool useOnlyMeshesWithSameMaterial = false;
	std::vector<TransformHandle> excludedTransforms;
	platform::render::ReflectionProbeUsage reflectionProbeUsabe = platform::render::ReflectionProbeUsage::BlendProbes;
	platform::core::Handle<platform::render::SkinnedMeshRenderer> skinnedMeshRenderer;
};
