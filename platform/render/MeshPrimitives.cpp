/*
 * Generates a quad, box, disc and capsule in code. Each function fills a Builder with vertices and
 * clockwise triangles, and Build hands them to a new Mesh, positions before indices because
 * SetTriangles checks against them. Nothing is cached, so each call returns a separate mesh.
 */
#include "platform/render/MeshPrimitives.h"

#include "platform/core/Assert.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <vector>

namespace platform::render::MeshPrimitives
{
namespace
{

using math::Vector2;
using math::Vector3;

// Vertices go in through Add, which keeps the three vertex lists equally long, so one index is
// valid in each of them.
struct Builder
{
	std::vector<Vector3> vertices;
	std::vector<Vector3> normals;
	std::vector<Vector2> uv;
	std::vector<std::uint32_t> indices;

	std::uint32_t Add(Vector3 position, Vector3 normal, Vector2 texcoord)
	{
		vertices.push_back(position);
		normals.push_back(normal);
		uv.push_back(texcoord);
		return static_cast<std::uint32_t>(vertices.size() - 1);
	}

	/// Quad a-b-c-d given clockwise as seen from its front.
	void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
	{
		// Both triangles share the a-c diagonal and keep the winding: corners 0, 1, 2, 3 become
		// 0-1-2 and 0-2-3.
		indices.insert(indices.end(), {a, b, c, a, c, d});
	}

	std::shared_ptr<Mesh> Build(std::string_view name) const
	{
		auto mesh = std::make_shared<Mesh>(name);
		// The new mesh uses 16-bit indices, so a shape with more than 65,535 vertices fails the
		// assert here.
		mesh->SetVertices(vertices);
		mesh->SetNormals(normals);
		mesh->SetUv(uv);
		mesh->SetColors(std::vector<math::Color32>(vertices.size(), math::Color32(255, 255, 255, 255)));
		mesh->SetTriangles(indices, 0);
		return mesh;
	}
};

} // namespace

std::shared_ptr<Mesh> Quad()
{
	Builder builder;
	const Vector3 normal = Vector3::Back();
	// The corners run lower left, upper left, upper right, lower right, which is clockwise for a
	// viewer at -z.
	const std::uint32_t a = builder.Add({-0.5f, -0.5f, 0.0f}, normal, {0.0f, 0.0f});
	const std::uint32_t b = builder.Add({-0.5f, 0.5f, 0.0f}, normal, {0.0f, 1.0f});
	const std::uint32_t c = builder.Add({0.5f, 0.5f, 0.0f}, normal, {1.0f, 1.0f});
	const std::uint32_t d = builder.Add({0.5f, -0.5f, 0.0f}, normal, {1.0f, 0.0f});
	builder.AddQuad(a, b, c, d);
	return builder.Build("Quad");
}

std::shared_ptr<Mesh> Box()
{
	Builder builder;
	// Each face: its normal and two in-plane axes (right, up) as seen from outside.
	struct Face
	{
		Vector3 normal;
		Vector3 right;
		Vector3 up;
	};
	// In each row Cross(up, right) must equal the normal; swapping the two axes would turn that
	// face inside out. Faces share no vertices, 24 in total, so each has a flat normal and the
	// full texture range.
	const Face faces[] = {
		{Vector3::Back(), Vector3::Right(), Vector3::Up()},    {Vector3::Forward(), Vector3::Left(), Vector3::Up()},
		{Vector3::Right(), Vector3::Forward(), Vector3::Up()}, {Vector3::Left(), Vector3::Back(), Vector3::Up()},
		{Vector3::Up(), Vector3::Right(), Vector3::Forward()}, {Vector3::Down(), Vector3::Right(), Vector3::Back()},
	};
	for (const Face& face : faces)
	{
		// For the first face the centre is (0, 0, -0.5), which puts a at (-0.5, -0.5, -0.5) and c
		// at (0.5, 0.5, -0.5).
		const Vector3 centre = face.normal * 0.5f;
		const Vector3 r = face.right * 0.5f;
		const Vector3 u = face.up * 0.5f;
		const std::uint32_t a = builder.Add(centre - r - u, face.normal, {0.0f, 0.0f});
		const std::uint32_t b = builder.Add(centre - r + u, face.normal, {0.0f, 1.0f});
		const std::uint32_t c = builder.Add(centre + r + u, face.normal, {1.0f, 1.0f});
		const std::uint32_t d = builder.Add(centre + r - u, face.normal, {1.0f, 0.0f});
		builder.AddQuad(a, b, c, d);
	}
	return builder.Build("Box");
}

std::shared_ptr<Mesh> Disc(float radius, int segments)
{
	core::Assert(segments >= 3, "MeshPrimitives::Disc: at least 3 segments");
	Builder builder;
	const Vector3 normal = Vector3::Back();
	// The centre takes index 0, so rim vertex i has index 1 + i.
	const std::uint32_t centre = builder.Add(Vector3::Zero(), normal, {0.5f, 0.5f});
	for (int i = 0; i < segments; ++i)
	{
		const float angle = 2.0f * math::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
		const float x = math::Mathf::Cos(angle);
		const float y = math::Mathf::Sin(angle);
		// The texture coordinates ignore the radius: the rim is the circle inscribed in the
		// texture, with angle 0 at (1, 0.5).
		builder.Add({x * radius, y * radius, 0.0f}, normal, {0.5f + 0.5f * x, 0.5f + 0.5f * y});
	}
	for (int i = 0; i < segments; ++i)
	{
		const std::uint32_t current = static_cast<std::uint32_t>(1 + i);
		// The remainder closes the fan: with 6 segments, i = 5 gives current 6 and next 1.
		const std::uint32_t next = static_cast<std::uint32_t>(1 + (i + 1) % segments);
		// Counter-clockwise angles seen from -z run clockwise on screen for a viewer at -z looking along +z.
		builder.indices.insert(builder.indices.end(), {centre, next, current});
	}
	return builder.Build("Disc");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments)
{
	core::Assert(segments >= 3, "MeshPrimitives::Capsule: at least 3 segments");
	Builder builder;
	// height is measured from pole to pole: height 2 and radius 0.5 give 0.5. Below twice the
	// radius this is 0 and the shape becomes a sphere.
	const float halfCylinder = std::max(height * 0.5f - radius, 0.0f);
	const int rings = std::max(segments / 2, 2); // latitude steps per hemisphere
	// Latitude rows from the bottom pole to the top pole; the cylinder part joins the two equators.
	std::vector<std::pair<float, float>> rows; // (sin latitude, cos latitude)
	std::vector<float> offsets;                // centre height of each row
	// Both loops include their end, so the equator gets two rows, one per hemisphere, and the band
	// between them is the cylinder. 8 segments give 4 rings and 10 rows.
	for (int i = 0; i <= rings; ++i)
	{
		const float latitude = -0.5f * math::Mathf::PI + 0.5f * math::Mathf::PI * static_cast<float>(i) / rings;
		rows.emplace_back(math::Mathf::Sin(latitude), math::Mathf::Cos(latitude));
		offsets.push_back(-halfCylinder);
	}
	for (int i = 0; i <= rings; ++i)
	{
		const float latitude = 0.5f * math::Mathf::PI * static_cast<float>(i) / rings;
		rows.emplace_back(math::Mathf::Sin(latitude), math::Mathf::Cos(latitude));
		offsets.push_back(halfCylinder);
	}
	// The extra column repeats longitude 0 at a full turn, because the seam needs u = 0 on one
	// side and u = 1 on the other.
	const int columns = segments + 1;
	for (std::size_t row = 0; row < rows.size(); ++row)
	{
		for (int column = 0; column < columns; ++column)
		{
			const float longitude = 2.0f * math::Mathf::PI * static_cast<float>(column) / segments;
			// Already of unit length, since the squared sines and cosines add up to 1, so scaling
			// it by the radius gives the point on the hemisphere.
			const Vector3 normal(rows[row].second * math::Mathf::Sin(longitude), rows[row].first,
			                     rows[row].second * math::Mathf::Cos(longitude));
			const Vector3 position = normal * radius + Vector3(0.0f, offsets[row], 0.0f);
			builder.Add(position, normal,
			            {static_cast<float>(column) / segments, static_cast<float>(row) / (rows.size() - 1)});
		}
	}
	for (std::size_t row = 0; row + 1 < rows.size(); ++row)
	{
		for (int column = 0; column < segments; ++column)
		{
			// Matches the order in which the loop above added vertices: with 9 columns, row 2 and
			// column 3 is index 21.
			const auto at = [&](std::size_t r, int c) { return static_cast<std::uint32_t>(r * columns + c); };
			// Growing longitude runs to the viewer's left, so the quad starts at the next column.
			builder.AddQuad(at(row, column + 1), at(row + 1, column + 1), at(row + 1, column), at(row, column));
		}
	}
	return builder.Build("Capsule");
}

} // namespace platform::render::MeshPrimitives
