/*
 * Draws gizmo figures in the shared gizmo colour with a duration of zero. Wire figures become
 * point sequences from DebugShapes and pass through DrawPolyline to DebugUtils, while crosses,
 * rays and arrow heads send separate segments through Line. Solid figures refill a mesh owned by
 * the caller and send that to the sink. Colour and sink are read at the moment of drawing, so both
 * must be set beforehand; without a sink nothing is drawn.
 */
#include "libs/utils/scene/GizmosUtils.h"

#include "libs/utils/DebugShapes.h"
#include "libs/utils/VectorUtils.h"
#include "libs/utils/scene/MeshUtils.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

namespace OlvernLib::Utilities
{

using platform::math::Mathf;

void GizmosUtils::Line(Vector3 from, Vector3 to)
{
	if (IDebugDrawSink* sink = DebugDraw::Sink())
	{
		sink->DrawLine(from, to, DebugDraw::GizmoColor(), 0.0f);
	}
}

void GizmosUtils::DrawCrossPoint(Vector3 position, Vector3 size)
{
	// Each line reaches half the size to both sides of position, so a size of 1 spans -0.5 to +0.5
	// on every axis.
	const Vector3 half = size * 0.5f;
	Line(position + Vector3{0, half.y, 0}, position - Vector3{0, half.y, 0});
	Line(position - Vector3{half.x, 0, 0}, position + Vector3{half.x, 0, 0});
	Line(position + Vector3{0, 0, half.z}, position - Vector3{0, 0, half.z});
}

void GizmosUtils::DrawCrossPoint(Vector3 position, float size)
{
	DrawCrossPoint(position, Vector3{size, size, size});
}

void GizmosUtils::DrawPolyline(std::span<const Vector3> vertices, bool loop)
{
	DebugUtils::DrawPolyline(vertices, loop, DebugDraw::GizmoColor(), 0.0f);
}

void GizmosUtils::DrawWireCircle(Vector3 origin, float radius, int subdivision)
{
	// The type DebugShapes returns selects the DrawPolyline overload: one that converts to a span
	// draws the closing line first, any other range draws it last.
	DrawPolyline(DebugShapes::Circle(origin, radius, subdivision), true);
}

void GizmosUtils::DrawSolidCircle(Vector3 origin, float radius, Mesh& bufferMesh, int subdivision)
{
	// The radius is built into the vertices, which is why the mesh is drawn at scale one. The
	// buffer is refilled even when no sink is set, and its former content is replaced.
	MeshUtils::BuildCircleMesh(bufferMesh, radius, subdivision);
	if (IDebugDrawSink* sink = DebugDraw::Sink())
	{
		sink->DrawMesh(bufferMesh, origin, Quaternion::Identity(), Vector3::One(), DebugDraw::GizmoColor(), false);
	}
}

void GizmosUtils::DrawWireRectangle(Vector3 center, Vector2 size)
{
	DrawWireRectangle(center, size, Quaternion::Identity());
}

void GizmosUtils::DrawWireRectangle(Vector3 center, Vector2 size, Quaternion rotation)
{
	DrawPolyline(DebugShapes::Rectangle(center, size, rotation), true);
}

void GizmosUtils::DrawSolidRectangle(Vector3 center, Vector3 scale, Quaternion rotation, Mesh& bufferMesh)
{
	// Unlike the disc, this mesh has a fixed unit size and gets its dimensions from scale when
	// drawn.
	MeshUtils::BuildRectangleMesh(bufferMesh);
	if (IDebugDrawSink* sink = DebugDraw::Sink())
	{
		sink->DrawMesh(bufferMesh, center, rotation, scale, DebugDraw::GizmoColor(), false);
	}
}

void GizmosUtils::DrawWireSector(Vector3 origin, float facing, float span, float radius, int subdivision)
{
	DrawPolyline(DebugShapes::Sector(origin, facing, span, radius, subdivision), true);
}

void GizmosUtils::DrawWireSector(Vector3 origin, float facing, float span, float radiusInner, float radiusOuter,
                                 int subdivision)
{
	DrawPolyline(DebugShapes::RingSector(origin, facing, span, radiusInner, radiusOuter, subdivision), true);
}

void GizmosUtils::DrawRay(Vector3 origin, Vector3 direction, float scale)
{
	Line(origin, origin + direction * scale);
}

void GizmosUtils::DrawQuadLine(Vector3 start, Vector3 arc, Vector3 end, int subdivision)
{
	DrawPolyline(DebugShapes::QuadLine(start, arc, end, subdivision), false);
}

void GizmosUtils::DrawWireArrow(Vector3 start, Vector3 arc, Vector3 end, Vector2 headSize, int subdivision)
{
	DrawQuadLine(start, arc, end, subdivision);
	DrawWireArrowHead(arc, end, headSize);
}

void GizmosUtils::DrawWireArrow(Vector3 start, Vector3 arc, Vector3 end, int subdivision)
{
	DrawWireArrow(start, arc, end, DefaultHeadSize, subdivision);
}

void GizmosUtils::DrawWireArrow(Vector3 start, Vector3 end, Vector2 headSize)
{
	Line(start, end);
	DrawWireArrowHead(start, end, headSize);
}

void GizmosUtils::DrawWireArrow(Vector3 start, Vector3 end)
{
	DrawWireArrow(start, end, DefaultHeadSize);
}

void GizmosUtils::DrawWireArrowHead(Vector3 from, Vector3 to, Vector2 headSize)
{
	// An arrow along y is parallel to the usual y reference axis, and two parallel directions
	// define no unique perpendicular, so the x axis stands in.
	const bool vertical = Mathf::Approximately(from.x, to.x) && Mathf::Approximately(from.z, to.z);
	const Vector3 referenceAxis = vertical ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
	const Vector3 offset = from - to;
	const float length = offset.Magnitude();
	// Points that nearly coincide would mean dividing by about zero. The direction is left at zero
	// instead, and base then falls on the tip.
	const Vector3 back = length > 0.00001f ? offset / length : Vector3{};
	const Vector3 perpendicular = Vector3Utils::Perpendicular(from, to, referenceAxis);
	// Half the head width goes to each side of the shaft, so headSize.x is the full width.
	const Vector3 side = Vector3::Cross(back, perpendicular) * (headSize.x / 2.0f);
	// Steps back from the tip towards the start: an arrow from the origin to (0, 0, 1) with head
	// length 0.2 has its base at z = 0.8.
	const Vector3 base = to + back * headSize.y;
	Line(to, base + side);
	Line(to, base - side);
}

} // namespace OlvernLib::Utilities
