#pragma once

#include "platform/core/Resource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::core
{

/// A PNG image resource. Holds the file's bytes and the size from its header; pixels are decoded by the renderer.
class TextureAsset final : public Resource
{
public:
	static constexpr ResourceKind StaticKind = ResourceKind::Texture;

	/// A texture from PNG bytes; nullptr when the bytes do not start with the PNG signature and an IHDR chunk with
	/// a non-zero width and height.
	static std::shared_ptr<TextureAsset> FromPng(std::string resourcePath, std::vector<uint8_t> bytes);

	ResourceKind Kind() const override { return StaticKind; }
	/// Pixels, from the PNG header.
	int Width() const { return width; }
	int Height() const { return height; }
	std::span<const uint8_t> Bytes() const { return bytes; }

private:
	TextureAsset(std::string resourcePath, std::vector<uint8_t> pngBytes, int pixelWidth, int pixelHeight)
		: Resource(std::move(resourcePath))
		, bytes(std::move(pngBytes))
		, width(pixelWidth)
		, height(pixelHeight)
	{
	}

	std::vector<uint8_t> bytes;
	int width = 0;
	int height = 0;
};

} // namespace platform::core
