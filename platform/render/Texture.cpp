/*
 * Keeps texture sizes at 1 x 1 or more, hands out ids in creation order, and raises the version on
 * every resize.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace platform::render
{
namespace
{

std::uint64_t NextTextureId()
{
	// Ids start at 1.
	static std::uint64_t last = 0;
	return ++last;
}

} // namespace

Texture::Texture(int pixelWidth, int pixelHeight)
	: width(std::max(pixelWidth, 1))
	, height(std::max(pixelHeight, 1))
	, id(NextTextureId())
{
}

void Texture::Resize(int pixelWidth, int pixelHeight)
{
	width = std::max(pixelWidth, 1);
	height = std::max(pixelHeight, 1);
	MarkChanged();
}

} // namespace platform::render
