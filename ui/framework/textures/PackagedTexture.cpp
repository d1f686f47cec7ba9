/*
 * Load waits one frame, then reads and decodes the file, leaving either a texture or an error
 * text.
 */
#include "ui/framework/textures/PackagedTexture.h"

#include "platform/core/Resources.h"
#include "platform/render/Texture2D.h"

namespace Zarnok::UI
{

platform::core::Routine PackagedTexture::Load()
{
	co_await platform::core::WaitFrame{};
	const std::optional<std::vector<uint8_t>> bytes = platform::core::Resources::ReadPackaged(name);
	// A failed read stops here, before the decoder is given bytes.
	if (!bytes)
	{
		error = "Cannot read the packaged file " + name;
		co_return;
	}
	texture = platform::render::Texture2D::FromPng(*bytes);
	if (!texture)
	{
		error = "The packaged file " + name + " is not a readable PNG";
	}
}

} // namespace Zarnok::UI
