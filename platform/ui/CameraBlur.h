#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderPass.h"

#include <memory>

namespace platform::render
{
class Material;
class RenderSystem;
} // namespace platform::render

namespace platform::ui
{

/// The blur image effect of a camera (behind pop-ups): while the component is enabled and both values are above
/// 0, the camera's picture is blurred before post-processing by iterations passes of a five-tap box blur,
/// vertical then horizontal, whose taps lie size / 2 texels apart. Drawing needs the CameraBlurFeature in the render
/// system; headless runs keep the values only. Main thread.
class CameraBlur final : public core::Component
{
public:
	/// Texels. [Limit: <= 0 draws no blur]
	float BlurSize() const { return blurSize; }
	void SetBlurSize(float value) { blurSize = value; }
	/// [Limit: <= 0 draws no blur]
	int Iterations() const { return iterations; }
	void SetIterations(int value) { iterations = value; }
	/// True when the effect changes the picture.
	bool Blurs() const { return IsActiveAndEnabled() && blurSize > 0.0f && iterations > 0; }

private:
	float blurSize = 0.0f;
	int iterations = 1;
};

/// The renderer feature drawing CameraBlur: for each camera whose object has an effect that blurs, one pass.
class CameraBlurFeature final : public render::ScriptableRendererFeature
{
public:
	CameraBlurFeature();
	~CameraBlurFeature() override;

	/// Adds a feature to system unless it has one already.
	static void Install(render::RenderSystem& system);

	void Create() override;
	void AddRenderPasses(render::ScriptableRenderer& renderer, render::RenderingData& data) override;

private:
	class Pass;
	std::unique_ptr<Pass> pass;
};

} // namespace platform::ui
