/*
 * Turns a shape's local mesh, matrix and values into world geometry for each draw, filling in the
 * shared material when the first slot is empty.
 */
#include "platform/render/ShapeRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/PropertySheet.h"
#include "platform/render/Shader.h"

namespace platform::render
{

std::shared_ptr<Material> ShapeRenderer::DefaultMaterial()
{
	static const std::shared_ptr<Material> material = []
	{
		auto shared = std::make_shared<Material>(*Shader::Find("Zarnok/Shapes"));
		shared->SetName("Shapes");
		return shared;
	}();
	return material;
}

ShapeRenderer::ShapeRenderer() : properties(std::make_shared<PropertySheet>()) {}

math::Bounds ShapeRenderer::Bounds() const
{
	return TransformBounds(LocalBounds(), GetTransform().LocalToWorldMatrix());
}

std::optional<RendererGeometry> ShapeRenderer::Geometry(const ViewInfo& /*view*/)
{
	if (!SharedMaterial())
	{
		SetSharedMaterial(DefaultMaterial());
	}
	// The same sheet is reused for each draw, so old values are cleared first, and geometry
	// returned earlier sees the new ones.
	properties->Clear();
	RendererGeometry geometry = LocalGeometry(*properties);
	if (!geometry.mesh)
	{
		return std::nullopt;
	}
	// The local matrix applies first, then the object's transform.
	geometry.matrix = GetTransform().LocalToWorldMatrix() * geometry.matrix;
	geometry.properties = properties;
	return geometry;
}

} // namespace platform::render
