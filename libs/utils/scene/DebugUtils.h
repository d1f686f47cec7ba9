#pragma once

#include "libs/utils/scene/DebugDrawSink.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <ranges>
#include <span>

namespace OlvernLib::Utilities
{

/// Diagnostic lines with a colour and a lifetime (seconds), sent to DebugDraw's sink; dropped when none is set.
struct DebugUtils
{
	using Vector3 = platform::math::Vector3;
	using Color = platform::math::Color;

	/// With loop, first the closing line last -> first; then i - 1 -> i. Throws std::out_of_range for an empty
	/// array with loop; without loop fewer than two vertices draw nothing.
	static void DrawPolyline(std::span<const Vector3> vertices, bool loop, Color color, float duration = 1.0f);
	/// Walks vertices once, drawing from each to the one before it; with loop, then first -> last.
	template <std::ranges::input_range Vertices>
	static void DrawPolylineLazy(Vertices&& vertices, bool loop, Color color, float duration = 1.0f)
	{
		IDebugDrawSink* sink = DebugDraw::Sink();
		if (sink == nullptr)
		{
			return;
		}
		bool any = false;
		Vector3 first;
		Vector3 previous;
		for (const Vector3 vertex : vertices)
		{
			if (any)
			{
				sink->DrawLine(vertex, previous, color, duration);
			}
			else
			{
				first = vertex;
				any = true;
			}
			previous = vertex;
		}
		if (loop && any)
		{
			sink->DrawLine(first, previous, color, duration);
		}
	}
	/// Closed circle of max(subdivision, 8) segments.
	static void DrawCircle(Vector3 origin, float radius, Color color, float duration = 1.0f, int subdivision = 8);
	/// Closed sector: origin, the arc of max(subdivision, 2) segments, back to origin.
	static void DrawSector(Vector3 origin, float facing, float span, float radius, Color color, float duration = 1.0f,
	                       int subdivision = 2);
	/// Closed ring sector between radiusInner and radiusOuter.
	static void DrawSector(Vector3 origin, float facing, float span, float radiusInner, float radiusOuter, Color color,
	                       float duration = 1.0f, int subdivision = 2);
};

} // namespace OlvernLib::Utilities
