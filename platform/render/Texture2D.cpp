/*
 * Holds an image as one row-major array of Width() * Height() colours that can be loaded from PNG,
 * edited, filled from a render target and encoded again. FromAsset decodes through FromPng, and
 * ReadPixels stores through SetPixel, so it shares that method's bounds check. The edits here
 * leave the version alone; the caller ends a batch of them with Apply.
 */
#include "platform/render/Texture2D.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/TextureAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/internal/PngCodec.h"

#include <algorithm>

namespace platform::render
{

// The array is sized from Width() and Height(), which the base has already raised to 1: a request
// for 0 x 4 gets 4 pixels.
Texture2D::Texture2D(int pixelWidth, int pixelHeight)
	: Texture(pixelWidth, pixelHeight)
	, pixels(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()))
{
}

std::shared_ptr<Texture2D> Texture2D::FromPng(std::span<const std::uint8_t> pngBytes)
{
	std::optional<internal::Image> image = internal::DecodePng(pngBytes);
	if (!image)
	{
		core::Log::Error("Texture2D: the bytes are not a readable PNG image");
		return nullptr;
	}
	auto texture = std::make_shared<Texture2D>(image->width, image->height);
	texture->pixels = std::move(image->pixels);
	return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromAsset(const core::TextureAsset& asset)
{
	std::shared_ptr<Texture2D> texture = FromPng(asset.Bytes());
	if (!texture)
	{
		// FromPng has logged the failure without a name; this adds which asset it was.
		core::Log::Error("Texture2D: cannot decode texture " + asset.Path());
	}
	return texture;
}

math::Color32 Texture2D::GetPixel(int x, int y) const
{
	x = std::clamp(x, 0, Width() - 1);
	y = std::clamp(y, 0, Height() - 1);
	// Row-major index: (2, 1) in an image 4 wide is 1 * 4 + 2 = 6.
	return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, math::Color32 color)
{
	if (x < 0 || y < 0 || x >= Width() || y >= Height())
	{
		return;
	}
	pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)] = color;
}

void Texture2D::SetPixels(std::span<const math::Color32> values)
{
	// The copy below writes values.size() entries, so the counts have to match.
	core::Assert(values.size() == pixels.size(), "Texture2D::SetPixels: pixel count does not match the size");
	std::copy(values.begin(), values.end(), pixels.begin());
}

void Texture2D::ReadPixels(const math::Rect& source, int destX, int destY)
{
	RenderSystem& system = RenderSystem::Require();
	const std::shared_ptr<RenderTexture> active = system.ActiveRenderTexture();
	// The casts drop fractions toward zero: 10.9 becomes 10.
	const PixelRect requested{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
	                          static_cast<int>(source.height)};
	const PixelRect area = system.ClipToTarget(active.get(), requested);
	const std::vector<math::Color32> read = system.ReadPixels(active.get(), area);
	// The loop indexes read by area, so a result of another size leaves this texture unchanged.
	if (read.size() != static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height))
	{
		return;
	}
	// Shifts the destination by what clipping cut off the left and bottom: a request at x = -5
	// clipped to 0 with destX 10 starts at 15.
	destX += area.x - requested.x;
	destY += area.y - requested.y;
	for (int row = 0; row < area.height; ++row)
	{
		for (int column = 0; column < area.width; ++column)
		{
			SetPixel(destX + column, destY + row,
			         read[static_cast<std::size_t>(row) * static_cast<std::size_t>(area.width) +
			              static_cast<std::size_t>(column)]);
		}
	}
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const
{
	std::vector<std::uint8_t> bytes = internal::EncodePng(Width(), Height(), pixels);
	if (bytes.empty())
	{
		core::Log::Error("Texture2D::EncodeToPNG: encoding failed");
	}
	return bytes;
}

} // namespace platform::render
