/*
 * Blurs the picture of cameras that carry a CameraBlur component. Install registers the feature
 * once, Create builds the material and the pass, and AddRenderPasses copies a camera's settings
 * into the pass and enqueues it. Execute later records the blits. Create must run before
 * AddRenderPasses, which uses the pass without a check. The pass holds one set of values,
 * overwritten by each SetUp.
 */
#include "platform/ui/CameraBlur.h"

#include "platform/core/Assert.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"

namespace platform::ui
{

/// Blurs the camera target through a temporary: per iteration vertical into the temporary, horizontal back.
class CameraBlurFeature::Pass final : public render::ScriptableRenderPass
{
public:
	explicit Pass(std::shared_ptr<render::Material> blurMaterial) : material(std::move(blurMaterial))
	{
		SetRenderPassEvent(render::RenderPassEvent::BeforeRenderingPostProcessing);
	}

	void SetUp(float size, int count)
	{
		blurSize = size;
		iterations = count;
	}

	void Execute(render::ScriptableRenderContext& context, render::RenderingData& data) override
	{
		constexpr int Vertical = 1;
		constexpr int Horizontal = 2;
		std::unique_ptr<render::CommandBuffer> buffer = render::CommandBufferPool::Get("CameraBlur");
		const int temp = render::Shader::PropertyToID("_CameraBlurTemp");
		// Takes the camera target's own descriptor, so the temporary matches it and the blits do
		// not rescale the picture.
		buffer->GetTemporaryRT(temp, data.cameraData.cameraTargetDescriptor, render::FilterMode::Bilinear);
		buffer->SetGlobalVector(render::Shader::PropertyToID("_Parameter"), {blurSize, 0.0f, 0.0f, 0.0f});
		// Each round ends back in the camera target, so no final copy is needed, and the next
		// round blurs the result further: 2 iterations make four blits.
		for (int i = 0; i < iterations; ++i)
		{
			buffer->Blit(render::RenderTargetIdentifier::CameraTarget(),
			             render::RenderTargetIdentifier::FromTemporary(temp), material, Vertical);
			buffer->Blit(render::RenderTargetIdentifier::FromTemporary(temp),
			             render::RenderTargetIdentifier::CameraTarget(), material, Horizontal);
		}
		buffer->ReleaseTemporaryRT(temp);
		// The commands must be handed to the context before the buffer goes back to the pool,
		// where it can be reused.
		context.ExecuteCommandBuffer(*buffer);
		render::CommandBufferPool::Release(std::move(buffer));
	}

private:
	std::shared_ptr<render::Material> material;
	float blurSize = 0.0f;
	int iterations = 0;
};

CameraBlurFeature::CameraBlurFeature()
{
	SetName("CameraBlur");
}

CameraBlurFeature::~CameraBlurFeature() = default;

void CameraBlurFeature::Install(render::RenderSystem& system)
{
	for (const std::unique_ptr<render::ScriptableRendererFeature>& feature : system.RendererFeatures())
	{
		// A second feature would enqueue a second pass and blur the same picture twice, so
		// repeated calls stop here.
		if (dynamic_cast<const CameraBlurFeature*>(feature.get()) != nullptr)
		{
			return;
		}
	}
	system.AddRendererFeature(std::make_unique<CameraBlurFeature>());
}

void CameraBlurFeature::Create()
{
	const render::Shader* shader = render::Shader::Find("Hidden/FastBlur");
	core::Assert(shader != nullptr, "CameraBlurFeature: the Hidden/FastBlur shader is missing");
	auto material = std::make_shared<render::Material>(*shader);
	material->SetName("CameraBlur");
	pass = std::make_unique<Pass>(std::move(material));
}

void CameraBlurFeature::AddRenderPasses(render::ScriptableRenderer& renderer, render::RenderingData& /*data*/)
{
	// Looked up anew on each call, so adding, removing or disabling the component needs no
	// registration. A camera without an active blur enqueues nothing and costs no temporary
	// texture.
	const CameraBlur* blur = renderer.GetCamera().Object().GetComponent<CameraBlur>();
	if (blur == nullptr || !blur->Blurs())
	{
		return;
	}
	pass->SetUp(blur->BlurSize(), blur->Iterations());
	renderer.EnqueuePass(*pass);
}

} // namespace platform::ui
