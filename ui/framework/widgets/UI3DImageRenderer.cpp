/*
 * Renders one model into a texture through a recorded command buffer. The model comes from a
 * template or a caller, SetupRenderObject resets its pose and collects its renderers, and
 * LateUpdate re-records the buffer when it is dirty, then executes it. Recording needs a texture,
 * so RefreshRenderTexture has to come before anything is drawn. That method marks the buffer dirty
 * itself; after a change of model, renderers, lights, outline or camera, the caller has to call
 * SetCommandBufferDirty.
 */
#include "ui/framework/widgets/UI3DImageRenderer.h"

#include "platform/anim/Animator.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Instantiate.h"
#include "platform/core/LayerMask.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok::UI
{

using platform::core::SceneObject;
using platform::render::Shader;

UI3DImageRenderer& UI3DImageRenderer::CreateRig(platform::core::Transform& parent)
{
	SceneObject& root = SceneObject::Create("UI3DImageRenderer", &parent.Object());
	root.SetActive(false);
	UI3DImageRenderer& rig = root.AddComponent<UI3DImageRenderer>();
	rig.container = &SceneObject::Create("Container", &root).GetTransform();
	SceneObject& arm = SceneObject::Create("CameraArm", &root);
	rig.cameraArm = &arm.GetTransform();
	SceneObject& cameraObject = SceneObject::Create("Camera", &arm);
	rig.cameraTransform = &cameraObject.GetTransform();
	platform::render::Camera& camera = cameraObject.AddComponent<platform::render::Camera>();
	// Used for its matrices only: the command buffer draws the model.
	camera.SetEnabled(false);
	rig.camera = &camera;
	return rig;
}

void UI3DImageRenderer::RegisterType()
{
	// A manager made again after its predecessor was destroyed gets here a second time, so a known
	// type is left as it is.
	if (platform::runtime::TypeRegistry::Of<UI3DImageRenderer>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypes::RegisterComponent<UI3DImageRenderer>("UI3DImageRenderer",
	                                                                    "Zarnok.UI.UI3DImageRenderer")
		.Field("camera", &UI3DImageRenderer::camera)
		.Field("container", &UI3DImageRenderer::container)
		.Field("cameraArm", &UI3DImageRenderer::cameraArm)
		.Field("cameraTransform", &UI3DImageRenderer::cameraTransform);
}

void UI3DImageRenderer::CreateRenderObject(const platform::core::ObjectTemplate* objectTemplate)
{
	ClearRenderObject();
	if (objectTemplate == nullptr)
	{
		return;
	}
	SceneObject& object = platform::core::Instantiate(*objectTemplate, &*container, false);
	// Set only after ClearRenderObject, which resets the flag; set earlier, it would be lost and
	// the copy would not be destroyed when replaced.
	ownsRenderObject = true;
	SetupRenderObject(object);
}

void UI3DImageRenderer::SetRenderObject(SceneObject& object)
{
	ClearRenderObject();
	object.GetTransform().SetParent(&*container, false);
	ownsRenderObject = false;
	SetupRenderObject(object);
}

void UI3DImageRenderer::RefreshRenderObjectRenderers()
{
	renderers.clear();
	SceneObject* object = renderObject.Get();
	if (object == nullptr)
	{
		return;
	}
	const int layer = platform::core::LayerMask::NameToLayer("UIObject3D");
	for (platform::render::Renderer* renderer : platform::render::Renderer::CollectInChildren(*object))
	{
		renderers.emplace_back(renderer);
		// With a negative layer the renderers are still collected and drawn; their objects just
		// keep the layer they had.
		if (layer >= 0)
		{
			renderer->Object().SetLayer(layer);
		}
	}
}

void UI3DImageRenderer::RefreshRenderTexture(RenderTextureSize size)
{
	// Replaced textures are dropped here; nothing else keeps them once the raw image shows the new one.
	if (rt)
	{
		rt->Release();
	}
	// A rect not yet laid out may give 0 x 240, which becomes 1 x 240. The clamped size is kept
	// because the viewport is recorded from it.
	rtSize = {std::max(size.width, 1), std::max(size.height, 1)};
	rt = std::make_shared<platform::render::RenderTexture>(rtSize.width, rtSize.height, 32,
	                                                       platform::render::RenderTextureFormat::ARGB32);
	rt->SetName("UI3DImage");
	camera->SetTargetTexture(rt);
	// The recorded commands still name the old texture and viewport, so they must be recorded
	// again before the next execution.
	commandBufferIsDirty = true;
}

void UI3DImageRenderer::LateUpdate()
{
	if (commandBufferIsDirty)
	{
		// Clearing the flag is fine even when there is no texture and nothing gets recorded, since
		// making the texture sets it again.
		commandBufferIsDirty = false;
		RefreshCommandBuffer();
	}
	platform::render::RenderSystem* system = platform::render::RenderSystem::Current();
	if (commandBuffer && system != nullptr)
	{
		system->ExecuteCommandBuffer(*commandBuffer);
	}
}

void UI3DImageRenderer::OnDestroy()
{
	if (commandBuffer)
	{
		platform::render::CommandBufferPool::Release(std::move(commandBuffer));
	}
	if (rt)
	{
		rt->Release();
		rt.reset();
	}
}

void UI3DImageRenderer::ClearRenderObject()
{
	// The handle is empty when the model was destroyed elsewhere; then only the bookkeeping below
	// is reset.
	if (SceneObject* object = renderObject.Get())
	{
		object->SetActive(false);
		if (ownsRenderObject)
		{
			platform::core::EngineObject::Destroy(*object);
		}
	}
	renderObject = nullptr;
	ownsRenderObject = false;
	renderers.clear();
}

void UI3DImageRenderer::SetupRenderObject(SceneObject& object)
{
	renderObject = &object;
	// Drops the position and rotation the model brought along, so it sits at the container's
	// origin; its scale is untouched.
	object.GetTransform().SetLocalPositionAndRotation(platform::math::Vector3::Zero(),
	                                                  platform::math::Quaternion::Identity());
	RefreshRenderObjectRenderers();
	if (auto* animator = object.GetComponentInChildren<platform::anim::Animator>())
	{
		// The rig's camera is disabled, so animation must not depend on a camera seeing the model.
		// The manual update then advances the pose by one frame's time straight away.
		animator->SetCullingMode(platform::anim::AnimatorCullingMode::AlwaysAnimate);
		animator->ManualUpdate(platform::core::Time::DeltaTime());
	}
}

void UI3DImageRenderer::RefreshCommandBuffer()
{
	if (!rt)
	{
		return;
	}
	if (!commandBuffer)
	{
		commandBuffer = platform::render::CommandBufferPool::Get("UI 3D Image rendering");
	}
	platform::render::CommandBuffer& buffer = *commandBuffer;
	buffer.Clear();
	buffer.SetRenderTarget(platform::render::RenderTargetIdentifier::FromTexture(rt));
	buffer.ClearRenderTarget(true, true, backgroundColor);
	// Turns the forward axis by the light's Euler angles; a zero rotation leaves Forward() itself.
	// The w of 0 marks a direction, not a point.
	const platform::math::Vector3 lightDirection =
		platform::math::Quaternion::Euler(mainLightRotation) * platform::math::Vector3::Forward();
	buffer.SetGlobalVector(Shader::PropertyToID("_MainLightDirection"), platform::math::Vector4(lightDirection, 0.0f));
	buffer.SetGlobalVector(Shader::PropertyToID("_MainLightColor"),
	                       {mainLightColor.r, mainLightColor.g, mainLightColor.b, mainLightColor.a});
	// Alpha is fixed at 1, so the alpha of the ambient colour has no effect.
	buffer.SetGlobalVector(Shader::PropertyToID("_AmbientColor"),
	                       {ambientLightColor.r, ambientLightColor.g, ambientLightColor.b, 1.0f});
	camera->SetTargetTexture(rt);
	camera->SetEnabled(false);
	// The matrices are recorded as they are now; a camera moved later shows only after the next
	// recording.
	buffer.SetViewProjectionMatrices(camera->WorldToCameraMatrix(), camera->ProjectionMatrix());
	buffer.SetViewport({0, 0, rtSize.width, rtSize.height});
	// Without a model the buffer still holds the clear, so the texture shows the plain background
	// colour.
	if (!renderObject)
	{
		return;
	}
	const auto drawAll = [&](const std::shared_ptr<platform::render::Material>& material)
	{
		for (const platform::core::Handle<platform::render::Renderer>& handle : renderers)
		{
			platform::render::Renderer* renderer = handle.Get();
			// A renderer destroyed since it was collected, such as one on a removed attachment, is
			// skipped.
			if (renderer == nullptr)
			{
				continue;
			}
			if (auto* skinned = dynamic_cast<platform::render::SkinnedMeshRenderer*>(renderer))
			{
				skinned->SetUpdateWhenOffscreen(true);
			}
			buffer.DrawRenderer(*renderer, material, 0, 0);
		}
	};
	if (drawOutline && outlineMaterial)
	{
		// Recorded before the normal pass, so the model is drawn after its outline. Three live
		// renderers give six draws with the outline and three without.
		drawAll(outlineMaterial);
	}
	drawAll(nullptr);
}

} // namespace Zarnok::UI
