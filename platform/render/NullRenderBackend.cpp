/*
 * Stands in for a GPU by logging calls and remembering one colour per target id instead of pixels.
 * Each operation builds an entry through Call, fills in its details and hands it to Record, which
 * adds the current target. SetRenderTarget chooses that target, Clear and Blit change its colour
 * in fills, and ReadPixels answers from the same map. The colours in fills carry over from frame
 * to frame, while BeginFrame goes back to the screen.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"

namespace platform::render
{

namespace
{

NullBackendCall Call(NullBackendCall::Kind kind)
{
	NullBackendCall call;
	call.kind = kind;
	return call;
}

} // namespace

NullRenderBackend::NullRenderBackend(std::string name) : deviceName(std::move(name)) {}

void NullRenderBackend::Record(NullBackendCall call)
{
	// Overwrites any targetId set by the caller, so currentTarget must be up to date before Record
	// runs.
	call.targetId = currentTarget;
	calls.push_back(std::move(call));
}

void NullRenderBackend::BeginFrame(int /*screenWidth*/, int /*screenHeight*/)
{
	if (!keepCalls)
	{
		calls.clear();
	}
	currentTarget = 0;
	Record(Call(NullBackendCall::Kind::BeginFrame));
}

void NullRenderBackend::SetRenderTarget(RenderTexture* target)
{
	currentTarget = target != nullptr ? target->Id() : 0;
	Record(Call(NullBackendCall::Kind::SetRenderTarget));
}

void NullRenderBackend::Clear(bool /*clearDepth*/, bool clearColor, math::Color color)
{
	// A depth-only clear leaves the remembered colour alone, though the entry still logs the
	// colour passed in.
	if (clearColor)
	{
		fills[currentTarget] = color;
	}
	NullBackendCall call = Call(NullBackendCall::Kind::Clear);
	call.color = color;
	Record(std::move(call));
}

void NullRenderBackend::SetViewport(PixelRect /*viewport*/)
{
	Record(Call(NullBackendCall::Kind::SetViewport));
}

void NullRenderBackend::SetViewProjection(const math::Matrix4x4& /*view*/, const math::Matrix4x4& /*projection*/)
{
	Record(Call(NullBackendCall::Kind::SetViewProjection));
}

void NullRenderBackend::Draw(const DrawCall& draw)
{
	NullBackendCall call = Call(NullBackendCall::Kind::Draw);
	call.detail = draw.mesh.Name();
	call.material = draw.material.Name();
	call.pass = draw.passIndex;
	Record(std::move(call));
}

void NullRenderBackend::Blit(const BlitCall& blit)
{
	const std::uint64_t sourceId = blit.source != nullptr ? blit.source->Id() : 0;
	NullBackendCall call = Call(NullBackendCall::Kind::Blit);
	call.detail = blit.source != nullptr ? std::to_string(sourceId) : "";
	call.material = blit.material.Name();
	call.pass = blit.passIndex;
	// A blit without a source gives black, whereas ReadPixels takes a null source as the screen,
	// id 0. The material is logged but has no effect on the colour.
	call.color = blit.source != nullptr ? FillOf(sourceId) : math::Color::Black();
	fills[currentTarget] = call.color;
	Record(std::move(call));
}

std::vector<math::Color32> NullRenderBackend::ReadPixels(RenderTexture* source, PixelRect area)
{
	const math::Color32 fill = static_cast<math::Color32>(FillOf(source != nullptr ? source->Id() : 0));
	// Only the size of area matters: 4 x 2 gives eight equal pixels wherever the rectangle lies.
	return std::vector<math::Color32>(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height),
	                                  fill);
}

void NullRenderBackend::EndFrame()
{
	Record(Call(NullBackendCall::Kind::EndFrame));
}

math::Color NullRenderBackend::FillOf(std::uint64_t targetId) const
{
	const auto found = fills.find(targetId);
	return found != fills.end() ? found->second : math::Color::Black();
}

} // namespace platform::render
