/*
 * Swaps the shared mesh for a private copy on first request, then keeps it.
 */
#include "platform/render/MeshFilter.h"

#include "platform/render/Mesh.h"

namespace platform::render
{

std::shared_ptr<Mesh> MeshFilter::GetMesh()
{
	if (mesh && !ownsInstance)
	{
		mesh = std::make_shared<Mesh>(*mesh);
		ownsInstance = true;
	}
	return mesh;
}

} // namespace platform::render
