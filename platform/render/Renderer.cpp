/*
 * Keeps a renderer's material slots and its entry in the render registry, and computes the world
 * box of a transformed local box. Shared setters fill slots marked as not owned; the first request
 * for instances replaces each such non-null material with a copy and marks it owned. Enabling adds
 * the renderer to the registry and disabling removes it.
 */
#include "platform/render/Renderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/internal/RenderRegistry.h"

#include <cmath>

namespace platform::render
{

std::shared_ptr<Material> Renderer::SharedMaterial() const
{
	return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
	if (materials.empty())
	{
		materials.push_back(std::move(material));
		ownsInstance.push_back(false);
		return;
	}
	materials.front() = std::move(material);
	// The flag list may be shorter than the material list, so it is sized before its front is
	// written.
	ownsInstance.resize(materials.size(), false);
	ownsInstance.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> values)
{
	materials = std::move(values);
	// Each slot starts as not owned, even for a material copied earlier, so the next GetMaterials
	// copies it again.
	ownsInstance.assign(materials.size(), false);
}

std::shared_ptr<Material> Renderer::GetMaterial()
{
	if (materials.empty() || !materials.front())
	{
		return nullptr;
	}
	// Goes through GetMaterials, so asking for the first instance copies the materials in the
	// other slots too.
	return GetMaterials().front();
}

std::span<const std::shared_ptr<Material>> Renderer::GetMaterials()
{
	// A document writes the material list alone; its entries are shared until copied here.
	ownsInstance.resize(materials.size(), false);
	for (std::size_t i = 0; i < materials.size(); ++i)
	{
		if (materials[i] && !ownsInstance[i])
		{
			materials[i] = std::make_shared<Material>(*materials[i], nullptr);
			ownsInstance[i] = true;
		}
	}
	return materials;
}

std::vector<Renderer*> Renderer::CollectInChildren(core::SceneObject& root)
{
	return root.GetComponentsInChildren<Renderer>(false);
}

void Renderer::OnEnable()
{
	internal::RenderRegistry::Instance().Renderers()[InstanceId()] = this;
}

void Renderer::OnDisable()
{
	internal::RenderRegistry::Instance().Renderers().erase(InstanceId());
	visible = false;
}

math::Bounds TransformBounds(const math::Bounds& local, const math::Matrix4x4& matrix)
{
	// Centre moves with the matrix; each world extent sums the absolute matrix column contributions.
	const math::Vector3 centre = matrix.MultiplyPoint3x4(local.center);
	const math::Vector3 e = local.extents;
	// Absolute values keep the extents from cancelling out: a quarter turn about z has m01 = -1
	// and m10 = 1, so extents (2, 1, 0) become (1, 2, 0).
	const math::Vector3 extents(std::abs(matrix.m00) * e.x + std::abs(matrix.m01) * e.y + std::abs(matrix.m02) * e.z,
	                            std::abs(matrix.m10) * e.x + std::abs(matrix.m11) * e.y + std::abs(matrix.m12) * e.z,
	                            std::abs(matrix.m20) * e.x + std::abs(matrix.m21) * e.y + std::abs(matrix.m22) * e.z);
	math::Bounds world;
	world.center = centre;
	world.extents = extents;
	return world;
}

} // namespace platform::render
