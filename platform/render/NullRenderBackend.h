#pragma once

#include "platform/render/IRenderBackend.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::render
{

/// One call the null renderer received, for tests.
struct NullBackendCall
{
	enum class Kind : std::uint8_t
	{
		BeginFrame,
		SetRenderTarget,
		Clear,
		SetViewport,
		SetViewProjection,
		Draw,
		Blit,
		EndFrame,
	};

	Kind kind = Kind::Draw;
	/// The target at the time of the call: the render texture's id, 0 for the screen.
	std::uint64_t targetId = 0;
	/// Draw: mesh name; Blit: source texture id as text ("" without one).
	std::string detail;
	/// Draw and Blit: the material's name and pass.
	std::string material;
	int pass = 0;
	math::Color color;
};

/// The renderer without a GPU: keeps a log of the calls it got (cleared at each BeginFrame unless kept) and answers
/// read-backs with a defined fill colour: the colour a target was last cleared to (opaque black before any
/// clear). Blits copy the source's fill colour to the target.
class NullRenderBackend final : public IRenderBackend
{
public:
	/// deviceName is what DeviceName reports ("Null Device" unless given).
	explicit NullRenderBackend(std::string deviceName = "Null Device");

	std::string DeviceName() const override { return deviceName; }
	void BeginFrame(int screenWidth, int screenHeight) override;
	void SetRenderTarget(RenderTexture* target) override;
	void Clear(bool clearDepth, bool clearColor, math::Color color) override;
	void SetViewport(PixelRect viewport) override;
	void SetViewProjection(const math::Matrix4x4& view, const math::Matrix4x4& projection) override;
	void Draw(const DrawCall& call) override;
	void Blit(const BlitCall& call) override;
	std::vector<math::Color32> ReadPixels(RenderTexture* source, PixelRect area) override;
	void EndFrame() override;
	void Finish() override {}

	/// Calls since the last BeginFrame (or since the start with KeepCalls(true)).
	const std::vector<NullBackendCall>& Calls() const { return calls; }
	/// Keeps the log across frames.
	void KeepCalls(bool value) { keepCalls = value; }

private:
	math::Color FillOf(std::uint64_t targetId) const;
	void Record(NullBackendCall call);

	std::string deviceName;
	std::vector<NullBackendCall> calls;
	std::map<std::uint64_t, math::Color> fills; // target id -> last clear colour
	std::uint64_t currentTarget = 0;
	bool keepCalls = false;
};

} // namespace platform::render
