/*
 * Draws each kind of disc with the same shared unit quad: the type, radii, angles and colours are
 * not baked into vertices but written into the property sheet on each LocalGeometry call.
 * InnerRadius and OuterRadius turn type, radius and thickness into the band to fill. The quad's
 * scale and LocalBounds both come from the outer radius, so the two must change together.
 */
#include "platform/render/Disc.h"

#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/PropertySheet.h"
#include "platform/render/Shader.h"

#include <algorithm>

namespace platform::render
{
namespace
{

const std::shared_ptr<const Mesh>& UnitQuad()
{
	static const std::shared_ptr<const Mesh> quad = MeshPrimitives::Quad();
	return quad;
}

bool IsRing(DiscType type)
{
	return type == DiscType::Ring || type == DiscType::Arc;
}

bool IsCut(DiscType type)
{
	return type == DiscType::Pie || type == DiscType::Arc;
}

} // namespace

float Disc::InnerRadius() const
{
	// A band thicker than twice the radius would pass the centre: radius 1 and thickness 3 give
	// -0.5, clamped to 0, while the outer radius stays 2.5.
	return IsRing(type) ? std::max(radius - 0.5f * thickness, 0.0f) : 0.0f;
}

float Disc::OuterRadius() const
{
	return IsRing(type) ? radius + 0.5f * thickness : radius;
}

RendererGeometry Disc::LocalGeometry(PropertySheet& values)
{
	const float outer = OuterRadius();
	values.SetFloat(Shader::PropertyToID("_ShapeDisc"), 1.0f);
	values.SetFloat(Shader::PropertyToID("_InnerRadius"), InnerRadius());
	values.SetFloat(Shader::PropertyToID("_OuterRadius"), outer);
	// Uncut types ignore the stored angles and send a full turn; the values sent are radians.
	const float start = IsCut(type) ? angleStart * math::Mathf::Deg2Rad : 0.0f;
	const float end = IsCut(type) ? angleEnd * math::Mathf::Deg2Rad : 2.0f * math::Mathf::PI;
	values.SetFloat(Shader::PropertyToID("_AngleStart"), start);
	values.SetFloat(Shader::PropertyToID("_AngleEnd"), end);
	const bool radial = colorMode == DiscColorMode::Radial;
	values.SetColor(Shader::PropertyToID("_ColorInner"), radial ? colorInner : color);
	values.SetColor(Shader::PropertyToID("_ColorOuter"), radial ? colorOuter : color);
	// The unit quad spans -0.5..0.5; the shape covers the square around the outer radius.
	return RendererGeometry{UnitQuad(), math::Matrix4x4::Scale({2.0f * outer, 2.0f * outer, 1.0f}), nullptr};
}

math::Bounds Disc::LocalBounds() const
{
	const float outer = OuterRadius();
	return math::Bounds(math::Vector3::Zero(), {2.0f * outer, 2.0f * outer, 0.0f});
}

} // namespace platform::render
