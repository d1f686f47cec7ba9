/*
 * Creates the one process-wide registry on the first call to Instance.
 */
#include "platform/render/internal/RenderRegistry.h"

namespace platform::render::internal
{

RenderRegistry& RenderRegistry::Instance()
{
	static RenderRegistry registry;
	return registry;
}

} // namespace platform::render::internal
