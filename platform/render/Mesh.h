#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Color32.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render
{

class Mesh;

/// The bone that moves a vertex and how much of it (one bone per vertex: the skinned renderer reads index 0 only).
struct BoneWeight
{
	/// Index into the skinned renderer's bones and the mesh's bind poses.
	int boneIndex0 = 0;
	/// 0..1; a vertex whose weight is 0 stays where the bind pose put it.
	float weight0 = 0.0f;

	bool operator==(const BoneWeight&) const = default;
};

/// One part of a CombineMeshes call.
struct CombineInstance
{
	std::shared_ptr<const Mesh> mesh;
	int subMeshIndex = 0;
	/// Applied to positions (and, without translation, to normals) when useMatrices is set.
	math::Matrix4x4 transform = math::Matrix4x4::Identity();
};

/// Triangle geometry: per-vertex positions, normals, texture coordinates and colours, and one index list per
/// submesh. Held through std::shared_ptr; the GPU backend re-uploads when Version changes. Setters copy into the
/// existing storage, so rebuilding a mesh of the same size every frame does not allocate. Main thread only.
class Mesh : public std::enable_shared_from_this<Mesh>
{
public:
	/// Most vertices a 16-bit mesh may hold.
	static constexpr std::size_t MaxVertices16 = 65535;

	Mesh();
	explicit Mesh(std::string_view meshName);
	/// A copy of other's data with a new Id.
	Mesh(const Mesh& other);
	Mesh& operator=(const Mesh&) = delete;

	const std::string& Name() const { return name; }
	void SetName(std::string_view value) { name = value; }
	std::uint64_t Id() const { return id; }
	/// Grows with every change of the data the GPU copy holds.
	std::uint64_t Version() const { return version; }

	std::span<const math::Vector3> Vertices() const { return vertices; }
	/// Replaces the positions. [Limit: at most MaxVertices16 with 16-bit indices; asserts otherwise]
	void SetVertices(std::span<const math::Vector3> values);
	/// Empty, or one per vertex (checked at draw time: a mismatching list is ignored).
	std::span<const math::Vector3> Normals() const { return normals; }
	void SetNormals(std::span<const math::Vector3> values);
	std::span<const math::Vector2> Uv() const { return uv; }
	void SetUv(std::span<const math::Vector2> values);
	std::span<const math::Color32> Colors() const { return colors; }
	void SetColors(std::span<const math::Color32> values);
	int VertexCount() const { return static_cast<int>(vertices.size()); }

	/// Empty, or one per vertex (a list that no longer matches after SetVertices is ignored by the skinned
	/// renderer).
	std::span<const BoneWeight> BoneWeights() const { return boneWeights; }
	/// Replaces the bone weights. [Limit: empty or VertexCount() entries, bone indices >= 0; asserts otherwise]
	void SetBoneWeights(std::span<const BoneWeight> values);
	/// Bind pose i: bone i's world-to-local matrix when the mesh was bound (mesh space to bone space).
	std::span<const math::Matrix4x4> BindPoses() const { return bindPoses; }
	void SetBindPoses(std::span<const math::Matrix4x4> values);

	/// At least 1 (a new mesh has one empty submesh).
	int SubMeshCount() const { return static_cast<int>(subMeshes.size()); }
	/// Resizes the submesh list, keeping the first ones. [Limit: >= 1; asserts otherwise]
	void SetSubMeshCount(int count);
	/// Replaces the indices of a submesh and recalculates the bounds. [Limit: 0 <= subMesh < SubMeshCount(); a
	/// multiple of 3 indices, each below VertexCount(); asserts otherwise]
	void SetTriangles(std::span<const std::uint32_t> triangles, int subMesh);
	/// The indices of a submesh. [Limit: 0 <= subMesh < SubMeshCount(); asserts otherwise]
	std::span<const std::uint32_t> GetTriangles(int subMesh) const;
	/// Indices of every submesh, in submesh order.
	int IndexCount() const;

	IndexFormat GetIndexFormat() const { return indexFormat; }
	/// [Limit: UInt16 only while VertexCount() <= MaxVertices16; asserts otherwise]
	void SetIndexFormat(IndexFormat value);

	/// Axis-aligned box of the vertices in local space.
	const math::Bounds& GetBounds() const;
	/// Sets a fixed box (kept until the next RecalculateBounds or SetTriangles).
	void SetBounds(const math::Bounds& value)
	{
		bounds = value;
		boundsStale = false;
	}
	void RecalculateBounds();
	/// Area-weighted smooth normals from the triangles of every submesh.
	void RecalculateNormals();
	/// Removes every vertex and index; the submesh count drops to 1.
	void Clear();

	/// False after UploadMeshData(true). The data stays in memory either way: the GPU copy is made at the next
	/// draw from it.
	bool IsReadable() const { return readable; }
	/// Marks the data for upload at the next draw; markNoLongerReadable clears IsReadable.
	void UploadMeshData(bool markNoLongerReadable);

	/// Replaces this mesh by the given parts. mergeSubMeshes puts every part into one submesh, otherwise each part
	/// becomes its own submesh; useMatrices applies each part's transform. The result has no bone weights or bind
	/// poses. Returns false (logged error, mesh
	/// unchanged) when a part has no mesh, names a missing submesh, or the vertex total exceeds the index format's
	/// limit.
	bool CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes, bool useMatrices);

private:
	void MarkChanged() { ++version; }

	std::string name;
	std::vector<math::Vector3> vertices;
	std::vector<math::Vector3> normals;
	std::vector<math::Vector2> uv;
	std::vector<math::Color32> colors;
	std::vector<BoneWeight> boneWeights;
	std::vector<math::Matrix4x4> bindPoses;
	std::vector<std::vector<std::uint32_t>> subMeshes;
	void Measure() const;

	/// Recalculated on the next read once stale, so a mesh filled submesh by submesh measures itself once.
	mutable math::Bounds bounds;
	mutable bool boundsStale = false;
	IndexFormat indexFormat = IndexFormat::UInt16;
	std::uint64_t id = 0;
	std::uint64_t version = 1;
	bool readable = true;
};

} // namespace platform::render
