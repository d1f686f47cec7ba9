/*
 * Breaks outlines into single line segments for the current debug sink. Circles and sectors take
 * their points from DebugShapes and go through DrawPolylineLazy, which needs one forward pass,
 * while the span version can reach the last vertex at once and so draws the closing line first.
 */
#include "libs/utils/scene/DebugUtils.h"

#include "libs/utils/DebugShapes.h"

#include <stdexcept>

namespace OlvernLib::Utilities
{

void DebugUtils::DrawPolyline(std::span<const Vector3> vertices, bool loop, Color color, float duration)
{
	// Checked before the sink, so an empty loop throws even while drawing is off, and back() and
	// front() below always have a vertex.
	if (loop && vertices.empty())
	{
		throw std::out_of_range("DebugUtils::DrawPolyline: a closed polyline needs a vertex");
	}
	IDebugDrawSink* sink = DebugDraw::Sink();
	if (sink == nullptr)
	{
		return;
	}
	if (loop)
	{
		sink->DrawLine(vertices.back(), vertices.front(), color, duration);
	}
	// Four vertices give three lines here, plus the closing one when loop is set.
	for (std::size_t i = 1; i < vertices.size(); ++i)
	{
		sink->DrawLine(vertices[i - 1], vertices[i], color, duration);
	}
}

void DebugUtils::DrawCircle(Vector3 origin, float radius, Color color, float duration, int subdivision)
{
	DrawPolylineLazy(DebugShapes::Circle(origin, radius, subdivision), true, color, duration);
}

void DebugUtils::DrawSector(Vector3 origin, float facing, float span, float radius, Color color, float duration,
                            int subdivision)
{
	DrawPolylineLazy(DebugShapes::Sector(origin, facing, span, radius, subdivision), true, color, duration);
}

void DebugUtils::DrawSector(Vector3 origin, float facing, float span, float radiusInner, float radiusOuter, Color color,
                            float duration, int subdivision)
{
	DrawPolylineLazy(DebugShapes::RingSector(origin, facing, span, radiusInner, radiusOuter, subdivision), true, color,
	                 duration);
}

} // namespace OlvernLib::Utilities
