/*
 * Lays out a subtree of scene objects in four walks and tells a canvas when layout is out of date.
 * Each axis first collects sizes from the leaves up, then applies them from the root down, and the
 * vertical axis starts only after the widths are in place. Marking only sets a flag on the
 * outermost canvas, unless a shared counter says that marks are being dropped.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui
{
namespace
{

template <typename T>
std::vector<T*> Live(const core::SceneObject& object)
{
	// The pointers are borrowed from the object's components and keep their list order.
	std::vector<T*> live;
	for (const std::unique_ptr<core::Component>& component : object.Components())
	{
		if (!component->IsActiveAndEnabled())
		{
			continue;
		}
		if (T* typed = ComponentAs<T>(*component))
		{
			live.push_back(typed);
		}
	}
	return live;
}

void CalculateInputs(core::Transform& transform, bool horizontal)
{
	if (!transform.Object().ActiveInHierarchy())
	{
		return;
	}
	// Children report first, because a group sums up what its children need.
	for (int i = 0; i < transform.ChildCount(); ++i)
	{
		CalculateInputs(transform.GetChild(i), horizontal);
	}
	for (ILayoutElement* element : Live<ILayoutElement>(transform.Object()))
	{
		if (horizontal)
		{
			element->CalculateLayoutInputHorizontal();
		}
		else
		{
			element->CalculateLayoutInputVertical();
		}
	}
}

void SetLayout(core::Transform& transform, bool horizontal)
{
	if (!transform.Object().ActiveInHierarchy())
	{
		return;
	}
	const std::vector<ILayoutController*> controllers = Live<ILayoutController>(transform.Object());
	const auto apply = [horizontal](ILayoutController& controller)
	{
		if (horizontal)
		{
			controller.SetLayoutHorizontal();
		}
		else
		{
			controller.SetLayoutVertical();
		}
	};
	// Self controllers settle the object's own size first, so that the groups in the second loop
	// divide the final size among the children.
	for (ILayoutController* controller : controllers)
	{
		if (dynamic_cast<ILayoutSelfController*>(controller) != nullptr)
		{
			apply(*controller);
		}
	}
	for (ILayoutController* controller : controllers)
	{
		if (dynamic_cast<ILayoutSelfController*>(controller) == nullptr)
		{
			apply(*controller);
		}
	}
	// Children come last, since their controllers work inside the sizes just set here.
	for (int i = 0; i < transform.ChildCount(); ++i)
	{
		SetLayout(transform.GetChild(i), horizontal);
	}
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root)
{
	CalculateInputs(root, true);
	SetLayout(root, true);
	CalculateInputs(root, false);
	SetLayout(root, false);
}

void LayoutRebuilder::MarkLayoutForRebuild(const core::Transform& changed)
{
	if (ignoring > 0)
	{
		return;
	}
	// The climb does not stop at the first canvas: for a canvas nested in another, the outer one
	// is marked.
	Canvas* top = nullptr;
	for (const core::Transform* link = &changed; link != nullptr; link = link->Parent())
	{
		if (Canvas* canvas = link->GetComponent<Canvas>())
		{
			top = canvas;
		}
	}
	if (top != nullptr)
	{
		top->SetLayoutDirty();
	}
}

void LayoutRebuilder::MarkLayoutForRebuild(const core::Component& changed)
{
	if (ignoring == 0)
	{
		MarkLayoutForRebuild(changed.GetTransform());
	}
}

} // namespace platform::ui
