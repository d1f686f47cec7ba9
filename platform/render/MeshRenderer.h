#pragma once

#include "platform/core/Handle.h"
#include "platform/render/Renderer.h"

namespace platform::render
{

class MeshFilter;

/// Draws the mesh of the MeshFilter on its object with the object's transform; submesh i uses material i.
class MeshRenderer : public Renderer
{
public:
	/// The mesh's bounds in world space; an empty box at the object's position without a mesh.
	math::Bounds Bounds() const override;
	std::optional<RendererGeometry> Geometry(const ViewInfo& view) override;

private:
	MeshFilter* Filter() const;

	mutable core::Handle<MeshFilter> filter;
};

} // namespace platform::render
