#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::core
{
class TextureAsset;
}

namespace platform::render
{

/// An RGBA32 image in memory, rows from the bottom up (pixel (0, 0) is the bottom-left corner, as read-backs and
/// texture coordinates count). Changes reach the GPU copy after Apply. Main thread only.
class Texture2D final : public Texture
{
public:
	/// A width x height texture of transparent black; sizes below 1 are raised to 1.
	Texture2D(int pixelWidth, int pixelHeight);

	/// The texture decoded from PNG bytes (any PNG colour type, converted to RGBA32); nullptr with a logged error
	/// when the bytes are not a readable PNG.
	static std::shared_ptr<Texture2D> FromPng(std::span<const std::uint8_t> pngBytes);
	/// The texture of a loaded PNG resource; nullptr (logged) when it cannot be decoded.
	static std::shared_ptr<Texture2D> FromAsset(const core::TextureAsset& asset);

	bool IsRenderTexture() const override { return false; }
	/// The pixel at (x, y); coordinates outside the image are clamped to its edge.
	math::Color32 GetPixel(int x, int y) const;
	/// Sets a pixel; coordinates outside the image are ignored.
	void SetPixel(int x, int y, math::Color32 color);
	/// Every pixel, row by row from the bottom.
	std::span<const math::Color32> Pixels() const { return pixels; }
	/// Replaces every pixel. [Limit: Width() * Height() values; asserts otherwise]
	void SetPixels(std::span<const math::Color32> values);
	/// Publishes pixel changes to the GPU copy.
	void Apply() { MarkChanged(); }
	/// Copies the source rectangle (pixels, bottom-left origin) of the active render texture (the screen when
	/// none is active) to (destX, destY) of this texture. Parts outside either image are skipped. Needs a current
	/// render system (asserts otherwise).
	void ReadPixels(const math::Rect& source, int destX, int destY);
	/// The image as PNG bytes (top row first, as PNG stores it); empty with a logged error when encoding fails.
	std::vector<std::uint8_t> EncodeToPNG() const;

private:
	std::vector<math::Color32> pixels;
};

} // namespace platform::render
