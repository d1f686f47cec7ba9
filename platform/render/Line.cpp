/*
 * Builds a line as flat quads in local space, one for each piece returned by Pieces. Pieces works
 * purely in distances along the segment, and LocalGeometry turns each distance pair into four
 * corners. The one mesh made in the constructor is refilled on each LocalGeometry call.
 */
#include "platform/render/Line.h"

#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/render/PropertySheet.h"
#include "platform/render/Shader.h"

#include <algorithm>

namespace platform::render
{

using math::Vector3;

Line::Line() : mesh(std::make_shared<Mesh>("Line")) {}

std::vector<std::pair<float, float>> Line::Pieces() const
{
	const float length = Vector3::Distance(start, end);
	// A negative gap counts as 0, so the period is at least dashSize and the loop below moves
	// forward.
	const float gap = std::max(DashSpacing(), 0.0f);
	if (!dashed || dashSize <= 0.0f || length <= 0.0f)
	{
		return {{0.0f, length}};
	}
	std::vector<std::pair<float, float>> pieces;
	const float period = dashSize + gap;
	// Taking the floor also wraps negative offsets: -0.25 becomes 0.75.
	const float shift = dashOffset - math::Mathf::Floor(dashOffset); // 0..1
	// Starts at or before 0 so a dash can be cut by the line's start. With dash 1, gap 1, length 3
	// and offset 0.25, from is -0.5 and the pieces are 0 to 0.5 and 1.5 to 2.5.
	float from = -shift * period;
	while (from < length)
	{
		const float a = std::max(from, 0.0f);
		const float b = std::min(from + dashSize, length);
		// The last allowed piece runs to the end, which caps the mesh at 16384 vertices.
		if (static_cast<int>(pieces.size()) == MaxDashes - 1)
		{
			pieces.emplace_back(a, length);
			break;
		}
		// Fails when the shifted first dash ends before the line begins.
		if (b > a)
		{
			pieces.emplace_back(a, b);
		}
		from += period;
	}
	return pieces;
}

RendererGeometry Line::LocalGeometry(PropertySheet& values)
{
	values.SetFloat(Shader::PropertyToID("_ShapeDisc"), 0.0f);
	const Vector3 direction = (end - start).Normalized();
	const Vector3 side = Vector3::Cross(direction, Vector3::Forward()).Normalized() * (0.5f * thickness);
	const math::Color32 vertexColor = static_cast<math::Color32>(color);
	std::vector<Vector3> vertices;
	std::vector<math::Color32> colors;
	std::vector<std::uint32_t> indices;
	for (const auto& [from, to] : Pieces())
	{
		const Vector3 a = start + direction * from;
		const Vector3 b = start + direction * to;
		const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
		vertices.insert(vertices.end(), {a - side, a + side, b + side, b - side});
		colors.insert(colors.end(), 4, vertexColor);
		indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
	}
	mesh->SetVertices(vertices);
	mesh->SetColors(colors);
	mesh->SetTriangles(indices, 0);
	return RendererGeometry{mesh, math::Matrix4x4::Identity(), nullptr};
}

math::Bounds Line::LocalBounds() const
{
	math::Bounds box;
	box.SetMinMax(Vector3::Min(start, end), Vector3::Max(start, end));
	const float half = 0.5f * thickness;
	// Padding x and y by half the thickness covers the band at any slant, since side has no z
	// part.
	box.extents += Vector3(half, half, 0.0f);
	return box;
}

} // namespace platform::render
