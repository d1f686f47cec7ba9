#pragma once

#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::render
{

/// Size and formats of a render texture.
struct RenderTextureDescriptor
{
	int width = 1;
	int height = 1;
	RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
	/// 0, 16, 24 or 32.
	int depthBufferBits = 0;
	/// 1 (no multisampling), 2, 4 or 8; the GL backend resolves multisampled targets when they are read.
	int msaaSamples = 1;

	bool operator==(const RenderTextureDescriptor&) const = default;
};

/// A texture cameras and command buffers render into. Sizes below 1 x 1 are raised to 1 x 1. The GPU copy is
/// made on first use; Release drops it (the next use makes a new, cleared one). Main thread only.
class RenderTexture final : public Texture
{
public:
	/// [Limit: depth bits 0, 16, 24 or 32 and 1, 2, 4 or 8 samples; asserts otherwise]
	explicit RenderTexture(const RenderTextureDescriptor& descriptor);
	RenderTexture(int pixelWidth, int pixelHeight, int depthBufferBits, RenderTextureFormat format);
	~RenderTexture() override;
	/// Render textures alive now (made and not yet destroyed), for leak checks.
	static std::size_t LiveCount();

	bool IsRenderTexture() const override { return true; }
	/// The descriptor with the raised size.
	const RenderTextureDescriptor& Descriptor() const { return descriptor; }
	RenderTextureFormat Format() const { return descriptor.colorFormat; }
	int DepthBits() const { return descriptor.depthBufferBits; }
	const std::string& Name() const { return name; }
	void SetName(std::string_view value) { name = value; }

	/// Marks the texture created (the GPU copy follows on first use); true.
	bool Create();
	/// Drops the GPU copy; IsCreated becomes false until the next Create or use.
	void Release();
	bool IsCreated() const { return created; }
	/// Called by renderers when they draw into or read the texture: creates it when released.
	void EnsureCreated();

	/// A temporary texture of the current render system's pool (asserts when none): a released one with the same
	/// descriptor and filter is reused, otherwise a new one is made. Give it back with ReleaseTemporary.
	static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& descriptor, FilterMode filter);
	static std::shared_ptr<RenderTexture> GetTemporary(int pixelWidth, int pixelHeight, int depthBufferBits,
	                                                   RenderTextureFormat format);
	/// Returns a temporary texture to the pool; a texture that is not a checked-out temporary is ignored with a
	/// logged warning.
	static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

	/// The texture read-backs (Texture2D::ReadPixels) read from; nullptr for the screen.
	static std::shared_ptr<RenderTexture> Active();
	static void SetActive(std::shared_ptr<RenderTexture> texture);

private:
	RenderTextureDescriptor descriptor;
	std::string name;
	bool created = false;
};

} // namespace platform::render
