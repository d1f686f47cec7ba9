/*
 * Divides a circle between two sets of arc discs by moving only their end angles, so a single fill
 * value places both sets. The radius and visibility setters work on the joined list and so treat
 * background and foreground alike.
 */
#include "match/world/RadialBarRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Disc.h"

namespace Zarnok
{

std::vector<platform::render::Disc*> RadialBarRenderer::AllRenderers() const
{
	std::vector<platform::render::Disc*> all = bgRenderers;
	all.insert(all.end(), fgRenderers.begin(), fgRenderers.end());
	return all;
}

void RadialBarRenderer::FillImmediate(float fill)
{
	// With fill 0.25 and clockwise off, the foreground ends at 90 degrees and the background at
	// -270, which is the same direction on the circle, so the arcs meet there.
	const float sign = clockwise ? -1.0f : 1.0f;
	for (platform::render::Disc* disc : fgRenderers)
	{
		disc->SetAngleEnd(sign * fill * 360.0f);
	}
	for (platform::render::Disc* disc : bgRenderers)
	{
		disc->SetAngleEnd(-sign * (1.0f - fill) * 360.0f);
	}
}

void RadialBarRenderer::SetRadius(float radius)
{
	for (platform::render::Disc* disc : AllRenderers())
	{
		disc->SetRadius(radius);
	}
}

void RadialBarRenderer::EnableRender()
{
	for (platform::render::Disc* disc : AllRenderers())
	{
		disc->Object().SetActive(true);
	}
}

void RadialBarRenderer::DisableRender()
{
	for (platform::render::Disc* disc : AllRenderers())
	{
		disc->Object().SetActive(false);
	}
}

} // namespace Zarnok
