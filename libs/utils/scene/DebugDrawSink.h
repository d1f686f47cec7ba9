#pragma once

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstddef>
#include <vector>

namespace platform::render
{
class Mesh;
}

namespace OlvernLib::Utilities
{

/// Where diagnostic lines and meshes go. The platform has no editor view, so the default is none (drawing is
/// dropped); tools and tests install a sink.
class IDebugDrawSink
{
public:
	virtual ~IDebugDrawSink() = default;
	/// One line; duration in seconds (0 for gizmos, which last one frame).
	virtual void DrawLine(platform::math::Vector3 from, platform::math::Vector3 to, platform::math::Color color,
	                      float duration) = 0;
	/// A mesh placed with position, rotation and scale; filled, or its triangle edges when wire.
	virtual void DrawMesh(const platform::render::Mesh& mesh, platform::math::Vector3 position,
	                      platform::math::Quaternion rotation, platform::math::Vector3 scale,
	                      platform::math::Color color, bool wire) = 0;
	/// An axis-aligned box of size around center.
	virtual void DrawBox(platform::math::Vector3 center, platform::math::Vector3 size, platform::math::Color color,
	                     bool wire) = 0;
	/// A sphere of radius around center.
	virtual void DrawSphere(platform::math::Vector3 center, float radius, platform::math::Color color, bool wire) = 0;
};

/// The process-wide sink and gizmo colour. Main thread only.
class DebugDraw
{
public:
	/// Borrowed sink that receives every drawing from now on; nullptr drops them. Must outlive its use.
	static void SetSink(IDebugDrawSink* sink);
	static IDebugDrawSink* Sink();
	/// Colour of gizmo lines and meshes; white until set.
	static void SetGizmoColor(platform::math::Color color);
	static platform::math::Color GizmoColor();
};

/// A sink that keeps what it is given, in order.
class RecordingDebugDrawSink final : public IDebugDrawSink
{
public:
	struct Line
	{
		platform::math::Vector3 from;
		platform::math::Vector3 to;
		platform::math::Color color;
		float duration = 0.0f;
	};
	enum class ShapeKind
	{
		Mesh,
		Box,
		Sphere,
	};
	/// A mesh, box or sphere: position is the centre; scale is the mesh scale or the box size; radius is the
	/// sphere's; the counts are the mesh's.
	struct Shape
	{
		ShapeKind kind = ShapeKind::Mesh;
		bool wire = false;
		std::size_t vertexCount = 0;
		std::size_t indexCount = 0;
		platform::math::Vector3 position;
		platform::math::Quaternion rotation = platform::math::Quaternion::Identity();
		platform::math::Vector3 scale;
		float radius = 0.0f;
		platform::math::Color color;
	};

	void DrawLine(platform::math::Vector3 from, platform::math::Vector3 to, platform::math::Color color,
	              float duration) override;
	void DrawMesh(const platform::render::Mesh& mesh, platform::math::Vector3 position,
	              platform::math::Quaternion rotation, platform::math::Vector3 scale, platform::math::Color color,
	              bool wire) override;
	void DrawBox(platform::math::Vector3 center, platform::math::Vector3 size, platform::math::Color color,
	             bool wire) override;
	void DrawSphere(platform::math::Vector3 center, float radius, platform::math::Color color, bool wire) override;

	const std::vector<Line>& Lines() const { return lines; }
	const std::vector<Shape>& Shapes() const { return shapes; }
	/// Distinct line end points, in first-seen order (exact comparison).
	std::vector<platform::math::Vector3> Vertices() const;
	void Clear();

private:
	std::vector<Line> lines;
	std::vector<Shape> shapes;
};

} // namespace OlvernLib::Utilities
