#pragma once

#include "platform/render/Renderer.h"

#include <memory>

namespace platform::render
{

class Material;
class PropertySheet;

/// Base of the vector shapes (Disc, Line): flat shapes in the object's local xy plane, drawn with the
/// "Zarnok/Shapes" shader in the transparent queue (after opaque geometry). A shape without a material of its own
/// uses one material shared by all shapes. Shape fields are plain values that tweens can drive; the draw reads
/// them each time.
class ShapeRenderer : public Renderer
{
public:
	/// The material shared by shapes that have none (made on first use).
	static std::shared_ptr<Material> DefaultMaterial();

	math::Bounds Bounds() const override;
	std::optional<RendererGeometry> Geometry(const ViewInfo& view) override;

protected:
	ShapeRenderer();
	/// The local-space mesh and its local matrix; fills values with the per-draw shader values.
	virtual RendererGeometry LocalGeometry(PropertySheet& values) = 0;
	/// The local-space box of the shape.
	virtual math::Bounds LocalBounds() const = 0;

private:
	std::shared_ptr<PropertySheet> properties;
};

} // namespace platform::render
