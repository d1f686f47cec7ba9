/*
 * Finds the graphics under a screen point within the raycaster's subtree. Counting and raycasting
 * flatten the subtree with the same Collect, so a graphic's index fits the depth range EventSystem
 * reserves from the count. Raycast walks that list from the back and appends hits, front one
 * first, to what results already holds.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace platform::ui
{
namespace
{

/// Graphics in draw order: depth first in sibling order, inactive subtrees skipped.
void Collect(const core::Transform& transform, std::vector<Graphic*>& graphics)
{
	if (!transform.Object().ActiveInHierarchy())
	{
		return;
	}
	for (Graphic* graphic : transform.Object().GetComponents<Graphic>())
	{
		if (graphic->IsActiveAndEnabled())
		{
			graphics.push_back(graphic);
		}
	}
	for (int i = 0; i < transform.ChildCount(); ++i)
	{
		Collect(transform.GetChild(i), graphics);
	}
}

// Checks the object itself and all its ancestors, so under nested masks the point must lie inside
// every enabled one.
bool InsideMasks(const core::SceneObject& object, math::Vector2 screenPoint)
{
	for (const core::SceneObject* current = &object; current != nullptr; current = current->Parent())
	{
		for (const RectMask2D* mask : current->GetComponents<RectMask2D>())
		{
			if (mask->IsActiveAndEnabled() && !mask->Contains(screenPoint))
			{
				return false;
			}
		}
	}
	return true;
}

// A graphic turned 180 degrees about y has its forward z at -1 and fails; one seen exactly
// edge-on, at 0, fails too.
bool FacesViewer(const Graphic& graphic)
{
	return (graphic.GetTransform().Rotation() * math::Vector3::Forward()).z > 0.0f;
}

} // namespace

int GraphicRaycaster::GraphicCount() const
{
	std::vector<Graphic*> graphics;
	Collect(GetTransform(), graphics);
	return static_cast<int>(graphics.size());
}

void GraphicRaycaster::Raycast(math::Vector2 screenPoint, int depthBase, std::vector<RaycastResult>& results) const
{
	std::vector<Graphic*> graphics;
	Collect(GetTransform(), graphics);
	const Canvas* canvas = GetComponent<Canvas>();
	const int sortingOrder = canvas != nullptr ? canvas->EffectiveSortingOrder() : 0;
	for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i)
	{
		Graphic& graphic = *graphics[static_cast<std::size_t>(i)];
		const auto* rect = dynamic_cast<const RectTransform*>(&graphic.GetTransform());
		// Skipped graphics still keep their index, so depths remain draw positions.
		if (!graphic.RaycastTarget() || rect == nullptr)
		{
			continue;
		}
		if (ignoreReversedGraphics && !FacesViewer(graphic))
		{
			continue;
		}
		const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint);
		// The test of local comes first because *local is read further on in this condition.
		if (!local || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint) ||
		    !graphic.IsRaycastLocationValid(*local) || !InsideMasks(graphic.Object(), screenPoint) ||
		    !CanvasGroup::EffectiveBlocksRaycasts(graphic.Object()))
		{
			continue;
		}
		// With depthBase 3, the graphic at index 2 gets depth 5.
		results.push_back({&graphic.Object(), &graphic, depthBase + i, sortingOrder, screenPoint});
	}
}

} // namespace platform::ui
