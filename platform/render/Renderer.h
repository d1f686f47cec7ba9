#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderTypes.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::render
{

class Material;
class Mesh;
class PropertySheet;

/// Where a renderer is seen from, for geometry that faces the viewer (lines, trails, particles).
struct ViewInfo
{
	math::Vector3 position;
	math::Vector3 forward = math::Vector3::Forward();
};

/// What a renderer draws for one view: a mesh (submesh i uses material i), its matrix and per-draw values.
struct RendererGeometry
{
	std::shared_ptr<const Mesh> mesh;
	math::Matrix4x4 matrix = math::Matrix4x4::Identity();
	/// Per-draw shader values (shape parameters); may be null.
	std::shared_ptr<const PropertySheet> properties;
};

/// Base of everything cameras draw: materials, bounds, layer (the object's), shadow flags. Enabled renderers of
/// active objects are drawn by every camera whose culling mask has their layer and whose frustum holds their
/// bounds. Derived types supply the geometry. Main thread only.
class Renderer : public core::Component
{
public:
	/// The first shared material; nullptr when none.
	std::shared_ptr<Material> SharedMaterial() const;
	/// Replaces the first shared material (the list grows to one when empty).
	void SetSharedMaterial(std::shared_ptr<Material> material);
	std::span<const std::shared_ptr<Material>> SharedMaterials() const { return materials; }
	void SetSharedMaterials(std::vector<std::shared_ptr<Material>> values);
	/// The renderer's own instance of the first material: on first use the shared material is copied and the copy
	/// replaces it in this renderer only. nullptr when there is no material.
	std::shared_ptr<Material> GetMaterial();
	/// Own instances of every material (copies made as for GetMaterial).
	std::span<const std::shared_ptr<Material>> GetMaterials();

	ShadowCastingMode ShadowCasting() const { return shadowCasting; }
	void SetShadowCasting(ShadowCastingMode value) { shadowCasting = value; }
	bool ReceiveShadows() const { return receiveShadows; }
	void SetReceiveShadows(bool value) { receiveShadows = value; }
	/// Stored for the game; the renderer ignores probe and motion-vector settings.
	bool UseLightProbes() const { return useLightProbes; }
	void SetUseLightProbes(bool value) { useLightProbes = value; }
	/// Order among transparent renderers of the same queue; higher draws later.
	int SortingOrder() const { return sortingOrder; }
	void SetSortingOrder(int value) { sortingOrder = value; }

	/// World-space box of what the renderer draws.
	virtual math::Bounds Bounds() const = 0;
	/// The geometry for a view; none draws nothing this time (no mesh, nothing to show).
	virtual std::optional<RendererGeometry> Geometry(const ViewInfo& view) = 0;
	/// True when some camera drew the renderer in the last frame it rendered.
	bool IsVisible() const { return visible; }

	/// Renderers of root's active descendants (root included, depth first in sibling order), for previews and
	/// fog lists.
	static std::vector<Renderer*> CollectInChildren(core::SceneObject& root);

protected:
	void OnEnable() final;
	void OnDisable() final;

private:
	friend class RenderSystem;
	friend struct RenderDocumentTypes;

	std::vector<std::shared_ptr<Material>> materials;
	std::vector<bool> ownsInstance; // per material: the entry is this renderer's copy
	ShadowCastingMode shadowCasting = ShadowCastingMode::On;
	bool receiveShadows = true;
	bool useLightProbes = true;
	bool visible = false;
	int sortingOrder = 0;
};

/// The world box of a local box under a matrix (the eight corners' box).
math::Bounds TransformBounds(const math::Bounds& local, const math::Matrix4x4& matrix);

} // namespace platform::render
