#pragma once

#include "platform/core/Component.h"

#include <memory>

namespace platform::render
{

class Mesh;

/// Holds the mesh a MeshRenderer on the same object draws. Main thread only.
class MeshFilter : public core::Component
{
public:
	const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
	void SetSharedMesh(std::shared_ptr<Mesh> value)
	{
		mesh = std::move(value);
		ownsInstance = false;
	}
	/// This filter's own copy of the shared mesh, made on first use (edits then touch no other holder); nullptr
	/// when there is no mesh.
	std::shared_ptr<Mesh> GetMesh();

private:
	friend struct RenderDocumentTypes;

	std::shared_ptr<Mesh> mesh;
	bool ownsInstance = false;
};

} // namespace platform::render
