/*
 * Keeps the CPU-side state of a render texture: a checked descriptor, a created flag and a count
 * of live objects. It makes no GPU calls itself; the flag and MarkChanged carry the state to the
 * renderers. Temporaries and the active texture belong to the current RenderSystem, so those
 * static calls need one to exist.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Assert.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>

namespace platform::render
{
namespace
{

// Bad depth or sample values assert, while sizes below 1 are quietly raised, so 0 x 64 becomes 1 x
// 64.
RenderTextureDescriptor Checked(RenderTextureDescriptor descriptor)
{
	const int depth = descriptor.depthBufferBits;
	core::Assert(depth == 0 || depth == 16 || depth == 24 || depth == 32,
	             "RenderTexture: depth bits must be 0, 16, 24 or 32, not " + std::to_string(depth));
	const int samples = descriptor.msaaSamples;
	core::Assert(samples == 1 || samples == 2 || samples == 4 || samples == 8,
	             "RenderTexture: samples must be 1, 2, 4 or 8, not " + std::to_string(samples));
	descriptor.width = std::max(descriptor.width, 1);
	descriptor.height = std::max(descriptor.height, 1);
	return descriptor;
}

std::size_t liveCount = 0; // main thread only, as the class

} // namespace

RenderTexture::RenderTexture(const RenderTextureDescriptor& source)
	: Texture(source.width, source.height)
	, descriptor(Checked(source))
{
	++liveCount;
}

RenderTexture::~RenderTexture()
{
	--liveCount;
}

std::size_t RenderTexture::LiveCount()
{
	return liveCount;
}

// Delegates with 1 sample, so the checks and the live count happen once, in the other constructor.
RenderTexture::RenderTexture(int pixelWidth, int pixelHeight, int depthBufferBits, RenderTextureFormat format)
	: RenderTexture(RenderTextureDescriptor{pixelWidth, pixelHeight, format, depthBufferBits, 1})
{
}

bool RenderTexture::Create()
{
	created = true;
	return true;
}

void RenderTexture::Release()
{
	// Releasing a texture that is not created does nothing, so repeated calls do not mark it
	// changed again.
	if (created)
	{
		created = false;
		MarkChanged();
	}
}

void RenderTexture::EnsureCreated()
{
	created = true;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& descriptor, FilterMode filter)
{
	return RenderSystem::Require().GetTemporary(descriptor, filter);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int pixelWidth, int pixelHeight, int depthBufferBits,
                                                           RenderTextureFormat format)
{
	// The filter is part of the pool's match, so this overload does not reuse a free Point texture
	// of the same size.
	return GetTemporary(RenderTextureDescriptor{pixelWidth, pixelHeight, format, depthBufferBits, 1},
	                    FilterMode::Bilinear);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture)
{
	RenderSystem::Require().ReleaseTemporary(texture);
}

std::shared_ptr<RenderTexture> RenderTexture::Active()
{
	return RenderSystem::Require().ActiveRenderTexture();
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture)
{
	RenderSystem::Require().SetActiveRenderTexture(std::move(texture));
}

} // namespace platform::render
