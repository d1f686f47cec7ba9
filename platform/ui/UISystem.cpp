#include "platform/ui/UISystem.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform::ui
{
namespace
{

UISystem*& CurrentSystem()
{
	static UISystem* current = nullptr;
	return current;
}

void ApplyRect(core::SceneObject& object, const core::RectValues& values)
{
	RectTransform* rect = RectOf(object);
	if (rect == nullptr)
	{
		rect = &object.ReplaceTransform<RectTransform>();
	}
	rect->SetAnchorMin(values.anchorMin);
	rect->SetAnchorMax(values.anchorMax);
	rect->SetPivot(values.pivot);
	rect->SetSizeDelta(values.sizeDelta);
	rect->SetAnchoredPosition(values.anchoredPosition);
}

} // namespace

UISystem::UISystem()
{
	previous = CurrentSystem();
	CurrentSystem() = this;
	core::SetRectApplier(ApplyRect);
	if (core::Engine* engine = core::Engine::Current())
	{
		hookedEngine = engine;
		hook = core::FrameLoop::AddPhaseHook(core::FramePhase::UserInterface, [this] { Update(); });
	}
}

UISystem::~UISystem()
{
	if (hookedEngine != nullptr && core::Engine::Current() == hookedEngine)
	{
		core::FrameLoop::RemovePhaseHook(hook);
	}
	if (previous == nullptr)
	{
		core::SetRectApplier({});
	}
	CurrentSystem() = previous;
}

UISystem* UISystem::Current()
{
	return CurrentSystem();
}

void UISystem::Update()
{
	const core::Application& application = core::Application::Current();
	for (Canvas* canvas : core::EngineObject::FindObjectsOfType<Canvas>())
	{
		if (!canvas->Enabled() || !canvas->IsRootCanvas())
		{
			continue;
		}
		canvas->FitToScreen(application.ScreenWidth(), application.ScreenHeight());
		if (RectTransform* rect = RectOf(canvas->Object()))
		{
			LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
			rect->Refresh();
		}
	}
}

std::vector<Canvas*> UISystem::CanvasesInDrawOrder()
{
	std::vector<Canvas*> canvases;
	for (Canvas* canvas : core::EngineObject::FindObjectsOfType<Canvas>())
	{
		if (canvas->Enabled())
		{
			canvases.push_back(canvas);
		}
	}
	std::stable_sort(canvases.begin(), canvases.end(),
	                 [](const Canvas* a, const Canvas* b)
	                 {
						 const int aLayer = a->EffectiveSortingLayerRank();
						 const int bLayer = b->EffectiveSortingLayerRank();
						 return aLayer != bLayer ? aLayer < bLayer
		                                         : a->EffectiveSortingOrder() < b->EffectiveSortingOrder();
					 });
	return canvases;
}

RectTransform& CreateRect(std::string_view name, core::Transform* parent)
{
	core::SceneObject& object = core::SceneObject::Create(name, parent != nullptr ? &parent->Object() : nullptr);
	return object.ReplaceTransform<RectTransform>();
}

Canvas& CreateCanvas(std::string_view name, int sortingOrder)
{
	RectTransform& rect = CreateRect(name, nullptr);
	Canvas& canvas = rect.Object().AddComponent<Canvas>();
	rect.Object().AddComponent<CanvasScaler>();
	rect.Object().AddComponent<GraphicRaycaster>();
	canvas.SetSortingOrder(sortingOrder);
	const core::Application& application = core::Application::Current();
	canvas.FitToScreen(application.ScreenWidth(), application.ScreenHeight());
	return canvas;
}

} // namespace platform::ui
