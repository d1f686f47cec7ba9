#pragma once

#include "platform/core/ConfigAsset.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::render
{

class Mesh;

/// Triangle geometry in our JSON mesh format, a configuration asset ("Meshes/<name>"): {"type": "MeshAsset",
/// "vertices": [[x, y, z]...], "normals": [...], "uv": [[u, v]...], "subMeshes": [[i0, i1, i2, ...], ...]}.
/// Normals and uv are optional (empty, or one per vertex); without normals they are computed. Meshes that name the
/// asset share one mesh. Main thread only.
class MeshAsset : public core::ConfigAsset
{
public:
	std::vector<math::Vector3> vertices;
	std::vector<math::Vector3> normals;
	std::vector<math::Vector2> uv;
	/// Triangle indices per submesh (at least one submesh).
	std::vector<std::vector<std::uint32_t>> subMeshes;

	/// The mesh the asset describes, made on first use and shared afterwards; nullptr (logged error naming the
	/// asset) when the data is inconsistent (see Build).
	std::shared_ptr<Mesh> SharedMesh() const;

	/// A new mesh of the asset's data (32-bit indices past 65,535 vertices); nullptr with the reason in error when
	/// there is no submesh, normals or uv do not match the vertex count, or an index list is not whole triangles
	/// of existing vertices.
	std::shared_ptr<Mesh> Build(std::string& error) const;

private:
	mutable std::shared_ptr<Mesh> made;
};

} // namespace platform::render
