#pragma once

#include "libs/utils/scene/DebugUtils.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <ranges>
#include <span>

namespace platform::render
{
class Mesh;
}

namespace OlvernLib::Utilities
{

/// Gizmo figures in DebugDraw's gizmo colour (lines last one frame), sent to DebugDraw's sink.
struct GizmosUtils
{
	using Vector2 = platform::math::Vector2;
	using Vector3 = platform::math::Vector3;
	using Quaternion = platform::math::Quaternion;
	using Mesh = platform::render::Mesh;

	/// Three lines through position: down the y axis, along +x, down the z axis, each size long on its axis.
	static void DrawCrossPoint(Vector3 position, Vector3 size);
	static void DrawCrossPoint(Vector3 position, float size = 1.0f);
	/// As DebugUtils::DrawPolyline.
	static void DrawPolyline(std::span<const Vector3> vertices, bool loop);
	/// As DebugUtils::DrawPolylineLazy.
	template <std::ranges::input_range Vertices>
	requires(!std::convertible_to<Vertices, std::span<const Vector3>>) static void DrawPolyline(Vertices&& vertices,
	                                                                                            bool loop)
	{
		DebugUtils::DrawPolylineLazy(std::forward<Vertices>(vertices), loop, DebugDraw::GizmoColor(), 0.0f);
	}
	/// Closed circle of max(subdivision, 8) segments.
	static void DrawWireCircle(Vector3 origin, float radius, int subdivision = 32);
	/// Fills bufferMesh with a disc (at least 8 segments) and draws it at origin.
	static void DrawSolidCircle(Vector3 origin, float radius, Mesh& bufferMesh, int subdivision = 32);
	/// Closed ground-plane rectangle of size (x along x, y along z).
	static void DrawWireRectangle(Vector3 center, Vector2 size);
	static void DrawWireRectangle(Vector3 center, Vector2 size, Quaternion rotation);
	/// Fills bufferMesh with the unit square and draws it at center; scale.x and scale.z give its size.
	static void DrawSolidRectangle(Vector3 center, Vector3 scale, Quaternion rotation, Mesh& bufferMesh);
	/// Closed sector or ring sector with max(subdivision, 2) arc segments.
	static void DrawWireSector(Vector3 origin, float facing, float span, float radius, int subdivision = 16);
	static void DrawWireSector(Vector3 origin, float facing, float span, float radiusInner, float radiusOuter,
	                           int subdivision = 16);
	/// origin -> origin + direction * scale.
	static void DrawRay(Vector3 origin, Vector3 direction, float scale = 1.0f);
	/// Open quadratic curve of max(subdivision, 2) segments.
	static void DrawQuadLine(Vector3 start, Vector3 arc, Vector3 end, int subdivision = 2);
	/// The curve, then a head from arc to end: headSize.x is its full width, headSize.y its length.
	static void DrawWireArrow(Vector3 start, Vector3 arc, Vector3 end, Vector2 headSize, int subdivision = 4);
	static void DrawWireArrow(Vector3 start, Vector3 arc, Vector3 end, int subdivision = 4);
	/// A straight arrow; head 0.2 by 0.2 unless given.
	static void DrawWireArrow(Vector3 start, Vector3 end, Vector2 headSize);
	static void DrawWireArrow(Vector3 start, Vector3 end);

	static constexpr Vector2 DefaultHeadSize{0.2f, 0.2f};

private:
	static void Line(Vector3 from, Vector3 to);
	static void DrawWireArrowHead(Vector3 from, Vector3 to, Vector2 headSize);
};

} // namespace OlvernLib::Utilities
