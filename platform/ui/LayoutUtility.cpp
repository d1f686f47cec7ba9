#include "platform/ui/LayoutUtility.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutInterfaces.h"

#include <algorithm>
#include <limits>

namespace platform::ui
{
namespace
{

bool IsLive(const ILayoutElement& element)
{
	const auto* component = dynamic_cast<const core::Component*>(&element);
	return component != nullptr && component->IsActiveAndEnabled();
}

template <typename Read>
float Resolve(const RectTransform& rect, Read read)
{
	float value = 0.0f;
	int priority = std::numeric_limits<int>::min();
	for (const ILayoutElement* element : rect.Object().GetComponents<ILayoutElement>())
	{
		if (!IsLive(*element))
		{
			continue;
		}
		const float candidate = read(*element);
		if (candidate < 0.0f)
		{
			continue;
		}
		const int candidatePriority = element->LayoutPriority();
		if (candidatePriority > priority)
		{
			value = candidate;
			priority = candidatePriority;
		}
		else if (candidatePriority == priority && candidate > value)
		{
			value = candidate;
		}
	}
	return value;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis)
{
	return axis == Axis::Horizontal ? Resolve(rect, [](const ILayoutElement& e) { return e.MinWidth(); })
	                                : Resolve(rect, [](const ILayoutElement& e) { return e.MinHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis)
{
	const float preferred = axis == Axis::Horizontal
	                            ? Resolve(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); })
	                            : Resolve(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); });
	return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis)
{
	return axis == Axis::Horizontal ? Resolve(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); })
	                                : Resolve(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect)
{
	for (const ILayoutIgnorer* ignorer : rect.Object().GetComponents<ILayoutIgnorer>())
	{
		const auto* component = dynamic_cast<const core::Component*>(ignorer);
		if (component != nullptr && component->IsActiveAndEnabled() && ignorer->IgnoreLayout())
		{
			return true;
		}
	}
	return false;
}

} // namespace platform::ui
