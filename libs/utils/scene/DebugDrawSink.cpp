/*
 * Holds one process-wide drawing target and gizmo colour, and implements a sink that stores what
 * it is handed instead of showing it. Drawing code looks the sink up when it draws, so installing
 * another one redirects later calls without touching the callers. The recording sink keeps lines
 * and shapes in two lists, so order is known within each list but not between a line and a shape.
 */
#include "libs/utils/scene/DebugDrawSink.h"

#include "platform/render/Mesh.h"

#include <algorithm>

namespace OlvernLib::Utilities
{

namespace
{

struct DebugDrawState
{
	IDebugDrawSink* sink = nullptr;
	platform::math::Color gizmoColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// The function-local static is built on first use, so it is ready even for a call made while other
// globals are still being initialised.
DebugDrawState& State()
{
	static DebugDrawState state;
	return state;
}

// No tolerance is applied, so points that differ only by rounding count as two.
bool SamePoint(platform::math::Vector3 a, platform::math::Vector3 b)
{
	return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

void DebugDraw::SetSink(IDebugDrawSink* sink)
{
	State().sink = sink;
}

IDebugDrawSink* DebugDraw::Sink()
{
	return State().sink;
}

void DebugDraw::SetGizmoColor(platform::math::Color color)
{
	State().gizmoColor = color;
}

platform::math::Color DebugDraw::GizmoColor()
{
	return State().gizmoColor;
}

void RecordingDebugDrawSink::DrawLine(platform::math::Vector3 from, platform::math::Vector3 to,
                                      platform::math::Color color, float duration)
{
	lines.push_back({from, to, color, duration});
}

void RecordingDebugDrawSink::DrawMesh(const platform::render::Mesh& mesh, platform::math::Vector3 position,
                                      platform::math::Quaternion rotation, platform::math::Vector3 scale,
                                      platform::math::Color color, bool wire)
{
	// Just the counts are kept, not the mesh, so the record stays valid after a caller refills or
	// destroys a reused buffer mesh.
	shapes.push_back({ShapeKind::Mesh, wire, static_cast<std::size_t>(mesh.VertexCount()),
	                  static_cast<std::size_t>(mesh.IndexCount()), position, rotation, scale, 0.0f, color});
}

void RecordingDebugDrawSink::DrawBox(platform::math::Vector3 center, platform::math::Vector3 size,
                                     platform::math::Color color, bool wire)
{
	shapes.push_back({ShapeKind::Box, wire, 0, 0, center, platform::math::Quaternion::Identity(), size, 0.0f, color});
}

void RecordingDebugDrawSink::DrawSphere(platform::math::Vector3 center, float radius, platform::math::Color color,
                                        bool wire)
{
	shapes.push_back({ShapeKind::Sphere, wire, 0, 0, center, platform::math::Quaternion::Identity(),
	                  platform::math::Vector3{}, radius, color});
}

std::vector<platform::math::Vector3> RecordingDebugDrawSink::Vertices() const
{
	std::vector<platform::math::Vector3> vertices;
	const auto add = [&vertices](platform::math::Vector3 point)
	{
		// The linear search keeps first-seen order. A closed triangle recorded as three lines has
		// six end points and yields three vertices.
		if (std::none_of(vertices.begin(), vertices.end(),
		                 [point](platform::math::Vector3 seen) { return SamePoint(seen, point); }))
		{
			vertices.push_back(point);
		}
	};
	for (const Line& line : lines)
	{
		add(line.from);
		add(line.to);
	}
	return vertices;
}

void RecordingDebugDrawSink::Clear()
{
	lines.clear();
	shapes.clear();
}

} // namespace OlvernLib::Utilities
