/*
 * Supplies the world bounds and draw geometry of the mesh held by the MeshFilter beside it, both
 * through the lookup that Filter caches.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace platform::render
{

MeshFilter* MeshRenderer::Filter() const
{
	MeshFilter* found = filter.Get();
	if (found == nullptr)
	{
		// A miss stores null, so the next call searches again and a MeshFilter added later is
		// still found.
		found = GetComponent<MeshFilter>();
		filter = found;
	}
	return found;
}

math::Bounds MeshRenderer::Bounds() const
{
	const MeshFilter* holder = Filter();
	if (holder == nullptr || !holder->SharedMesh())
	{
		math::Bounds empty;
		empty.center = GetTransform().Position();
		return empty;
	}
	// The mesh keeps its box in local space, so the object's matrix has to carry it into the
	// world.
	return TransformBounds(holder->SharedMesh()->GetBounds(), GetTransform().LocalToWorldMatrix());
}

std::optional<RendererGeometry> MeshRenderer::Geometry(const ViewInfo& /*view*/)
{
	const MeshFilter* holder = Filter();
	if (holder == nullptr || !holder->SharedMesh())
	{
		return std::nullopt;
	}
	return RendererGeometry{holder->SharedMesh(), GetTransform().LocalToWorldMatrix(), nullptr};
}

} // namespace platform::render
