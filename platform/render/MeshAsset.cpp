/*
 * Checks a mesh description and builds a Mesh from it. Build tests the data first and returns the
 * first problem as text, so the values it passes on meet the conditions the Mesh setters assert.
 * SharedMesh caches the first success and logs a failure, trying again on the next call.
 */
#include "platform/render/MeshAsset.h"

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

#include <algorithm>

namespace platform::render
{

std::shared_ptr<Mesh> MeshAsset::SharedMesh() const
{
	if (made == nullptr)
	{
		std::string error;
		made = Build(error);
		if (made == nullptr)
		{
			core::Log::Error("Mesh asset '" + Name() + "': " + error);
		}
	}
	return made;
}

std::shared_ptr<Mesh> MeshAsset::Build(std::string& error) const
{
	const std::size_t count = vertices.size();
	if (subMeshes.empty())
	{
		error = "no submesh";
		return nullptr;
	}
	if (!normals.empty() && normals.size() != count)
	{
		error = std::to_string(normals.size()) + " normals for " + std::to_string(count) + " vertices";
		return nullptr;
	}
	if (!uv.empty() && uv.size() != count)
	{
		error = std::to_string(uv.size()) + " uv for " + std::to_string(count) + " vertices";
		return nullptr;
	}
	for (std::size_t subMesh = 0; subMesh < subMeshes.size(); ++subMesh)
	{
		const std::vector<std::uint32_t>& indices = subMeshes[subMesh];
		// An empty index list passes both tests, so a submesh may have no triangles.
		const bool inRange =
			std::all_of(indices.begin(), indices.end(), [count](std::uint32_t index) { return index < count; });
		if (indices.size() % 3 != 0 || !inRange)
		{
			error = "submesh " + std::to_string(subMesh) + " is not whole triangles of the " + std::to_string(count) +
			        " vertices";
			return nullptr;
		}
	}
	auto mesh = std::make_shared<Mesh>(Name());
	// Must come before SetVertices, which asserts against the current format's limit: 65,536
	// vertices pass only as UInt32.
	if (count > Mesh::MaxVertices16)
	{
		mesh->SetIndexFormat(IndexFormat::UInt32);
	}
	mesh->SetVertices(vertices);
	mesh->SetNormals(normals);
	mesh->SetUv(uv);
	mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
	for (std::size_t subMesh = 0; subMesh < subMeshes.size(); ++subMesh)
	{
		mesh->SetTriangles(subMeshes[subMesh], static_cast<int>(subMesh));
	}
	// Runs last because it needs the triangles of every submesh.
	if (normals.empty())
	{
		mesh->RecalculateNormals();
	}
	return mesh;
}

} // namespace platform::render
