/*
 * Keeps triangle geometry in memory and holds it consistent while it is edited. The setters for
 * geometry replace a whole list and raise the version; index and bone weight checks compare
 * against the vertices present at that moment, so positions go in first. Bounds are measured
 * lazily: SetTriangles marks them stale and GetBounds does the work. CombineMeshes builds its
 * result aside and moves it in at the end.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace platform::render
{
namespace
{

// Raised before it is returned, so the first id is 1. The counter has no lock and relies on the
// main-thread rule.
std::uint64_t NextMeshId()
{
	static std::uint64_t last = 0;
	return ++last;
}

// values must not point into target itself, since assign does not accept iterators into the vector
// it fills.
template <typename T>
void CopyInto(std::vector<T>& target, std::span<const T> values)
{
	target.assign(values.begin(), values.end());
}

// A count, not an index: with 65,535 vertices the highest index is 65,534, so 0xFFFF never occurs
// as an index. The 32-bit limit leaves out 0xFFFFFFFF in the same way.
std::size_t VertexLimit(IndexFormat format)
{
	return format == IndexFormat::UInt16 ? Mesh::MaxVertices16 : std::size_t{0xFFFFFFFFu};
}

} // namespace

Mesh::Mesh() : Mesh("Mesh") {}

Mesh::Mesh(std::string_view meshName) : name(meshName), subMeshes(1), id(NextMeshId()) {}

// The shared-from-this base starts fresh, so the copy has its own ownership. GetBounds measures a
// stale box first, which lets the copy begin with boundsStale false. The version restarts at 1, so
// it identifies data only together with the id.
Mesh::Mesh(const Mesh& other)
	: std::enable_shared_from_this<Mesh>()
	, name(other.name)
	, vertices(other.vertices)
	, normals(other.normals)
	, uv(other.uv)
	, colors(other.colors)
	, boneWeights(other.boneWeights)
	, bindPoses(other.bindPoses)
	, subMeshes(other.subMeshes)
	, bounds(other.GetBounds())
	, indexFormat(other.indexFormat)
	, id(NextMeshId())
	, readable(other.readable)
{
}

void Mesh::SetVertices(std::span<const math::Vector3> values)
{
	core::Assert(values.size() <= VertexLimit(indexFormat),
	             "Mesh " + name + ": " + std::to_string(values.size()) + " vertices exceed the 16-bit index limit");
	// The bounds are not marked stale here; a following SetTriangles or RecalculateBounds brings
	// them up to date.
	CopyInto(vertices, values);
	MarkChanged();
}

void Mesh::SetNormals(std::span<const math::Vector3> values)
{
	CopyInto(normals, values);
	MarkChanged();
}

void Mesh::SetUv(std::span<const math::Vector2> values)
{
	CopyInto(uv, values);
	MarkChanged();
}

void Mesh::SetColors(std::span<const math::Color32> values)
{
	CopyInto(colors, values);
	MarkChanged();
}

void Mesh::SetBoneWeights(std::span<const BoneWeight> values)
{
	core::Assert(values.empty() || values.size() == vertices.size(),
	             "Mesh " + name + ": " + std::to_string(values.size()) + " bone weights for " +
	                 std::to_string(vertices.size()) + " vertices");
	// Only the lower end is checked, because the bone list belongs to the skinned renderer.
	for (const BoneWeight& weight : values)
	{
		core::Assert(weight.boneIndex0 >= 0, "Mesh " + name + ": negative bone index");
	}
	CopyInto(boneWeights, values);
	MarkChanged();
}

void Mesh::SetBindPoses(std::span<const math::Matrix4x4> values)
{
	CopyInto(bindPoses, values);
	MarkChanged();
}

void Mesh::SetSubMeshCount(int count)
{
	core::Assert(count >= 1, "Mesh " + name + ": submesh count must be at least 1");
	// Shrinking drops the last index lists and growing adds empty ones. The bounds stay valid, as
	// they depend on vertices alone.
	subMeshes.resize(static_cast<std::size_t>(count));
	MarkChanged();
}

void Mesh::SetTriangles(std::span<const std::uint32_t> triangles, int subMesh)
{
	core::Assert(subMesh >= 0 && subMesh < SubMeshCount(),
	             "Mesh " + name + ": submesh " + std::to_string(subMesh) + " out of range");
	core::Assert(triangles.size() % 3 == 0, "Mesh " + name + ": index count is not a multiple of 3");
	// With no vertices yet, only an empty triangle list passes the check below.
	const std::uint32_t vertexCount = static_cast<std::uint32_t>(vertices.size());
	for (const std::uint32_t index : triangles)
	{
		// The message is built only for a bad index: this loop runs over every index of every frame's UI mesh.
		if (index >= vertexCount)
		{
			core::Assert(false, "Mesh " + name + ": index " + std::to_string(index) + " out of range");
		}
	}
	CopyInto(subMeshes[static_cast<std::size_t>(subMesh)], triangles);
	// Measure reads positions, not indices, so this is where vertices from an earlier SetVertices
	// reach the bounds. Filling three submeshes raises the flag three times but costs one
	// measurement.
	boundsStale = true;
	MarkChanged();
}

std::span<const std::uint32_t> Mesh::GetTriangles(int subMesh) const
{
	core::Assert(subMesh >= 0 && subMesh < SubMeshCount(),
	             "Mesh " + name + ": submesh " + std::to_string(subMesh) + " out of range");
	// The span views the stored list, so it must not be kept across a call that changes the
	// submeshes.
	return subMeshes[static_cast<std::size_t>(subMesh)];
}

int Mesh::IndexCount() const
{
	std::size_t total = 0;
	for (const std::vector<std::uint32_t>& indices : subMeshes)
	{
		total += indices.size();
	}
	return static_cast<int>(total);
}

void Mesh::SetIndexFormat(IndexFormat value)
{
	core::Assert(vertices.size() <= VertexLimit(value), "Mesh " + name + ": too many vertices for 16-bit indices");
	// Indices are stored as 32-bit values in either format, so nothing is converted here.
	indexFormat = value;
	MarkChanged();
}

const math::Bounds& Mesh::GetBounds() const
{
	// This const read may write the mutable bounds, so it too belongs on the main thread.
	if (boundsStale)
	{
		Measure();
	}
	return bounds;
}

void Mesh::RecalculateBounds()
{
	Measure();
}

void Mesh::Measure() const
{
	// Cleared before the early return, so an empty mesh is not measured again on each read.
	boundsStale = false;
	if (vertices.empty())
	{
		bounds = math::Bounds();
		return;
	}
	// Starting from the first vertex instead of zero keeps the origin out: x values 5 and 7 give
	// 5..7, not 0..7.
	math::Vector3 min = vertices.front();
	math::Vector3 max = vertices.front();
	for (const math::Vector3& vertex : vertices)
	{
		min = math::Vector3::Min(min, vertex);
		max = math::Vector3::Max(max, vertex);
	}
	bounds.SetMinMax(min, max);
}

void Mesh::RecalculateNormals()
{
	// Sums are kept per index, not per position: vertices that coincide but are listed separately
	// are not smoothed together, which preserves hard edges. The stored indices must fit the
	// current vertices.
	std::vector<math::Vector3> sums(vertices.size());
	for (const std::vector<std::uint32_t>& indices : subMeshes)
	{
		for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
		{
			// Corners (0,0,0), (0,1,0), (1,1,0) give the cross product (0,0,-1), towards a viewer
			// on the -z side.
			const math::Vector3 a = vertices[indices[i]];
			const math::Vector3 b = vertices[indices[i + 1]];
			const math::Vector3 c = vertices[indices[i + 2]];
			// Clockwise triangles face the viewer in our left-handed frame.
			const math::Vector3 face = math::Vector3::Cross(b - a, c - a);
			// The cross product is left unnormalised because its length is twice the triangle's
			// area: legs of 2 and 3 at a right angle add a vector of length 6, so larger faces
			// weigh more.
			sums[indices[i]] += face;
			sums[indices[i + 1]] += face;
			sums[indices[i + 2]] += face;
		}
	}
	for (math::Vector3& normal : sums)
	{
		normal = normal.Normalized();
	}
	normals = std::move(sums);
	MarkChanged();
}

void Mesh::Clear()
{
	vertices.clear();
	normals.clear();
	uv.clear();
	colors.clear();
	boneWeights.clear();
	bindPoses.clear();
	subMeshes.assign(1, {});
	bounds = math::Bounds();
	// The default box is also what Measure gives for no vertices, so nothing is left to measure.
	// Name, id, index format and readable survive.
	boundsStale = false;
	MarkChanged();
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
	if (markNoLongerReadable)
	{
		readable = false;
	}
	// Raises the version even when no data changed, which forces a fresh upload.
	MarkChanged();
}

// Every part is checked before anything is built, and this mesh's lists are replaced only after
// the last part is read, so a part may refer to this mesh itself.
bool Mesh::CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes, bool useMatrices)
{
	std::size_t vertexTotal = 0;
	for (std::size_t i = 0; i < parts.size(); ++i)
	{
		const CombineInstance& part = parts[i];
		if (!part.mesh || part.subMeshIndex < 0 || part.subMeshIndex >= part.mesh->SubMeshCount())
		{
			core::Log::Error("Mesh " + name + ": combine part " + std::to_string(i) +
			                 " has no mesh or no such submesh");
			return false;
		}
		// Counts the part's whole vertex list, even if its submesh uses few of them: two parts
		// naming submeshes of one 100-vertex mesh add 200.
		vertexTotal += part.mesh->vertices.size();
	}
	if (vertexTotal > VertexLimit(indexFormat))
	{
		core::Log::Error("Mesh " + name + ": combining " + std::to_string(vertexTotal) +
		                 " vertices exceeds the index format's limit");
		return false;
	}
	// Each part keeps the attribute lists only when every part has them, so the lists stay one per vertex.
	const auto allHave = [&](auto member)
	{ return std::all_of(parts.begin(), parts.end(), [&](const CombineInstance& p) { return member(*p.mesh); }); };
	// One part without normals drops them from the whole result. A part with no vertices passes,
	// as 0 equals 0.
	const bool withNormals = allHave([](const Mesh& m) { return m.normals.size() == m.vertices.size(); });
	const bool withUv = allHave([](const Mesh& m) { return m.uv.size() == m.vertices.size(); });
	const bool withColors = allHave([](const Mesh& m) { return m.colors.size() == m.vertices.size(); });

	std::vector<math::Vector3> newVertices;
	std::vector<math::Vector3> newNormals;
	std::vector<math::Vector2> newUv;
	std::vector<math::Color32> newColors;
	// With no parts the list still gets one empty submesh, keeping SubMeshCount at 1 or more.
	std::vector<std::vector<std::uint32_t>> newSubMeshes(mergeSubMeshes ? 1 : std::max<std::size_t>(parts.size(), 1));
	newVertices.reserve(vertexTotal);
	for (std::size_t i = 0; i < parts.size(); ++i)
	{
		const CombineInstance& part = parts[i];
		const Mesh& source = *part.mesh;
		// Shifts the part's indices past the vertices already added: after a first part of 4
		// vertices, index 2 of the second becomes 6.
		const std::uint32_t base = static_cast<std::uint32_t>(newVertices.size());
		for (std::size_t v = 0; v < source.vertices.size(); ++v)
		{
			newVertices.push_back(useMatrices ? part.transform.MultiplyPoint3x4(source.vertices[v])
			                                  : source.vertices[v]);
			if (withNormals)
			{
				// A scaling transform changes the normal's length, so it is normalised again.
				newNormals.push_back(useMatrices ? part.transform.MultiplyVector(source.normals[v]).Normalized()
				                                 : source.normals[v]);
			}
			if (withUv)
			{
				newUv.push_back(source.uv[v]);
			}
			if (withColors)
			{
				newColors.push_back(source.colors[v]);
			}
		}
		std::vector<std::uint32_t>& target = newSubMeshes[mergeSubMeshes ? 0 : i];
		for (const std::uint32_t index : source.subMeshes[static_cast<std::size_t>(part.subMeshIndex)])
		{
			target.push_back(base + index);
		}
	}
	vertices = std::move(newVertices);
	normals = std::move(newNormals);
	uv = std::move(newUv);
	colors = std::move(newColors);
	boneWeights.clear();
	bindPoses.clear();
	subMeshes = std::move(newSubMeshes);
	RecalculateBounds();
	MarkChanged();
	return true;
}

} // namespace platform::render
