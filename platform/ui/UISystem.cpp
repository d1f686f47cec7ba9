/*
 * Keeps track of the current UI system and runs its pass, which fits root canvases to the screen
 * and lays out those marked dirty. Constructing a system installs process-wide handlers that turn
 * document rect values into rect transforms, copy them between objects and mark layouts when the
 * tree changes, and it hooks the pass into the frame loop if an engine is current. Free helpers
 * build rects and canvases, and the draw order made here is what the draw list follows.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TreeChanges.h"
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

void CopyRect(const core::Transform& original, core::SceneObject& copy)
{
	if (const auto* rect = dynamic_cast<const RectTransform*>(&original))
	{
		// Filled by position, so anchored position comes before size delta here, in the order
		// RectValues declares them.
		ApplyRect(copy, {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(),
		                 rect->SizeDelta()});
	}
}

// A direct write of a rect's local pose moves its anchored position at the next refresh, a layout of its canvas.
void MarkLayout(const core::Transform& changed, core::TreeChange change)
{
	// Place changes count for plain transforms too; other kinds of change matter only on a rect
	// transform.
	if (change == core::TreeChange::Place || dynamic_cast<const RectTransform*>(&changed) != nullptr)
	{
		LayoutRebuilder::MarkLayoutForRebuild(changed);
	}
}

} // namespace

UISystem::UISystem()
{
	// Saved before it is overwritten, so that nested systems form a chain the destructor can step
	// back along.
	previous = CurrentSystem();
	CurrentSystem() = this;
	core::SetRectApplier(ApplyRect);
	core::SetRectCopier(CopyRect);
	core::SetTreeChangeListener(MarkLayout);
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
	// An outer system still needs the same three handlers, so only the outermost one removes them.
	if (previous == nullptr)
	{
		core::SetRectApplier({});
		core::SetRectCopier({});
		core::SetTreeChangeListener(nullptr);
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
		// Runs before the dirty test, so that a change of screen size is laid out in the same
		// pass.
		canvas->FitToScreen(application.ScreenWidth(), application.ScreenHeight());
		if (!canvas->LayoutDirty())
		{
			continue;
		}
		if (RectTransform* rect = RectOf(canvas->Object()))
		{
			// What the layout itself sets is laid out already.
			const LayoutRebuilder::MarksIgnored ignored;
			LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
			rect->Refresh();
		}
		// Cleared even for a canvas without a rect transform, which would otherwise be tried again
		// on each pass.
		canvas->ClearLayoutDirty();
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
						 // Layer decides first: (layer 0, order 5) draws before (layer 1, order
						 // 2).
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
	// Gives the rect its screen size at once instead of at the first pass.
	canvas.FitToScreen(application.ScreenWidth(), application.ScreenHeight());
	return canvas;
}

} // namespace platform::ui
