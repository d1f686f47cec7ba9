#pragma once

#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <memory>

namespace platform::render
{

/// Base of images a shader can sample: 2D textures and render textures. Held through std::shared_ptr; the GPU
/// backend keeps its copy keyed by Id and re-uploads when Version changes. Main thread only.
class Texture : public std::enable_shared_from_this<Texture>
{
public:
	virtual ~Texture() = default;
	Texture(const Texture&) = delete;
	Texture& operator=(const Texture&) = delete;

	/// Pixels; at least 1.
	int Width() const { return width; }
	int Height() const { return height; }
	FilterMode Filter() const { return filter; }
	void SetFilter(FilterMode value) { filter = value; }
	/// Process-unique id of the texture object.
	std::uint64_t Id() const { return id; }
	/// Grows whenever the contents or size the GPU copy depends on change.
	std::uint64_t Version() const { return version; }
	/// True for RenderTexture.
	virtual bool IsRenderTexture() const = 0;

protected:
	/// Sizes below 1 are raised to 1.
	Texture(int pixelWidth, int pixelHeight);
	void Resize(int pixelWidth, int pixelHeight);
	void MarkChanged() { ++version; }

private:
	int width = 1;
	int height = 1;
	FilterMode filter = FilterMode::Bilinear;
	std::uint64_t id = 0;
	std::uint64_t version = 1;
};

} // namespace platform::render
