/*
 * Lends preview rigs out of a child pool owned by one persistent manager. Awake has to run before
 * the two pool methods, as it builds the template and the pool they use.
 */
#include "ui/framework/widgets/UI3DImageManager.h"

#include "platform/core/SceneObject.h"
#include "platform/render/RenderDocumentTypes.h"
#include "ui/framework/widgets/UI3DImageRenderer.h"

namespace Zarnok::UI
{

UI3DImageManager& UI3DImageManager::Instance()
{
	static platform::core::Handle<UI3DImageManager> instance;
	// A destroyed manager leaves the handle empty, so the next call makes a new one, whose slots
	// count from 1 again.
	if (!instance)
	{
		instance = &platform::core::SceneObject::CreatePersistent("UI3DImageManager").AddComponent<UI3DImageManager>();
	}
	return *instance;
}

UI3DImageRenderer& UI3DImageManager::AllocateRenderer()
{
	UI3DImageRenderer& renderer = renderersPool->GetObject();
	if (renderer.Index() <= 0)
	{
		// Index 0 marks a rig never lent before. The third such rig gets 3 and stands at x = 50 *
		// 3 = 150.
		renderer.SetIndex(++allocatedIndex);
	}
	renderer.GetTransform().SetLocalPosition(
		{renderersSpacing * static_cast<float>(renderer.Index()), renderersYOffset, 0.0f});
	return renderer;
}

void UI3DImageManager::DeallocateRenderer(UI3DImageRenderer& renderer)
{
	renderersPool->ReturnObjectToPool(renderer, {});
}

void UI3DImageManager::Awake()
{
	platform::render::RegisterRenderComponentTypes();
	UI3DImageRenderer::RegisterType();
	// The rig template stays inactive beside the container, so the pool never lends it out.
	rendererTemplate = &UI3DImageRenderer::CreateRig(GetTransform());
	platform::core::Transform& container = platform::core::SceneObject::Create("Renderers", &Object()).GetTransform();
	renderersPool = std::make_unique<OlvernLib::UI::ChildComponentPool<UI3DImageRenderer>>(*rendererTemplate, container);
	renderersPool->ReturnAllToPool({});
}

} // namespace Zarnok::UI
