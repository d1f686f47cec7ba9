/*
 * Turns a list of points into a camera-facing ribbon in world space. Geometry collects the points
 * through WorldPoint, measures the distance along them, then places two vertices per point,
 * widened across the view direction. Distance as a fraction of the total drives width, colour and
 * uv alike. One mesh is refilled on each call, so its contents belong to the view handled last.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

#include <algorithm>

namespace platform::render
{

using math::Vector3;

LineRenderer::LineRenderer() : strip(std::make_shared<Mesh>("LineRenderer")) {}

void LineRenderer::SetPositions(std::span<const Vector3> values)
{
	positions.assign(values.begin(), values.end());
}

void LineRenderer::SetPositionCount(int count)
{
	positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 value)
{
	if (index >= 0 && index < PositionCount())
	{
		positions[static_cast<std::size_t>(index)] = value;
	}
}

void LineRenderer::SetColors(math::Color start, math::Color end)
{
	colorGradient.SetKeys({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
}

Vector3 LineRenderer::WorldPoint(std::size_t index) const
{
	// The index is not checked here; callers keep it below the point count.
	return useWorldSpace ? positions[index] : GetTransform().TransformPoint(positions[index]);
}

math::Bounds LineRenderer::Bounds() const
{
	math::Bounds box;
	if (positions.empty())
	{
		box.center = GetTransform().Position();
		return box;
	}
	box.center = WorldPoint(0);
	// A loop needs nothing extra, since its closing segment lies between two points already in the
	// box.
	for (std::size_t i = 1; i < positions.size(); ++i)
	{
		box.Encapsulate(WorldPoint(i));
	}
	// Half the widest end, added on every axis because the ribbon turns with the view.
	const float half = 0.5f * widthMultiplier * std::max(startWidth, endWidth);
	box.extents += Vector3(half, half, half);
	return box;
}

std::optional<RendererGeometry> LineRenderer::Geometry(const ViewInfo& view)
{
	const std::size_t count = positions.size();
	if (count < 2)
	{
		return std::nullopt;
	}
	std::vector<Vector3> points;
	points.reserve(count + 1);
	for (std::size_t i = 0; i < count; ++i)
	{
		points.push_back(WorldPoint(i));
	}
	if (loop)
	{
		// The first point is repeated, so the closing segment counts towards the length and the
		// gradient ends back at the start.
		points.push_back(points.front());
	}
	std::vector<float> distances(points.size(), 0.0f);
	for (std::size_t i = 1; i < points.size(); ++i)
	{
		distances[i] = distances[i - 1] + Vector3::Distance(points[i - 1], points[i]);
	}
	const float total = distances.back();

	std::vector<Vector3> vertices;
	std::vector<math::Color32> colors;
	std::vector<math::Vector2> uv;
	std::vector<std::uint32_t> indices;
	for (std::size_t i = 0; i < points.size(); ++i)
	{
		// Inner points take their direction from both neighbours, which shares one edge between
		// adjoining quads; the end points have only one neighbour to use.
		const Vector3 previous = points[i == 0 ? 0 : i - 1];
		const Vector3 next = points[std::min(i + 1, points.size() - 1)];
		const Vector3 tangent = (next - previous).Normalized();
		Vector3 side = Vector3::Cross(tangent, view.forward).Normalized();
		// A line running straight along the view has no sideways direction, so world up stands in
		// for the view.
		if (Vector3::IsApproximatelyZero(side))
		{
			side = Vector3::Cross(tangent, Vector3::Up()).Normalized();
		}
		// Points at distances 0, 1 and 4 give t of 0, 0.25 and 1; widths 1 and 3 then give 1.5 at
		// the middle one. When all points coincide t stays 0, avoiding a division by zero.
		const float t = total > 0.0f ? distances[i] / total : 0.0f;
		const float half = 0.5f * widthMultiplier * math::Mathf::LerpUnclamped(startWidth, endWidth, t);
		vertices.push_back(points[i] - side * half);
		vertices.push_back(points[i] + side * half);
		const math::Color32 color = static_cast<math::Color32>(colorGradient.Evaluate(t));
		colors.insert(colors.end(), {color, color});
		uv.insert(uv.end(), {{t, 0.0f}, {t, 1.0f}});
		if (i + 1 < points.size())
		{
			const std::uint32_t base = static_cast<std::uint32_t>(2 * i);
			// Point i owns vertices 2i and 2i + 1, so for i = 1 the triangles are 2, 3, 5 and 2,
			// 5, 4.
			indices.insert(indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
		}
	}
	// The format must allow the vertex count at every step.
	if (vertices.size() > Mesh::MaxVertices16)
	{
		strip->SetIndexFormat(IndexFormat::UInt32);
		strip->SetVertices(vertices);
	}
	else
	{
		// Narrowing waits until the new vertices are in, as the mesh may still hold a longer line
		// from an earlier call.
		strip->SetVertices(vertices);
		strip->SetIndexFormat(IndexFormat::UInt16);
	}
	strip->SetColors(colors);
	strip->SetUv(uv);
	strip->SetNormals({});
	strip->SetTriangles(indices, 0);
	// The vertices are already in world space, so the model matrix must stay identity even for
	// local points.
	return RendererGeometry{strip, math::Matrix4x4::Identity(), nullptr};
}

} // namespace platform::render
