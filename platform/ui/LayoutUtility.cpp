/*
 * Answers what size a rect asks for by polling the layout components on its object. The size
 * queries share one resolver, which weighs the reported values by priority, while the ignore query
 * needs just one component to say yes. Nothing is cached, so the results follow the components'
 * current state.
 */
#include "platform/ui/LayoutUtility.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/LayoutInterfaces.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace platform::ui
{
namespace
{

/// Calls visit for each enabled component of rect's object that is a T, in list order. The enabled test comes
/// first: it is cheap and skips the cast (this runs several times per element and axis in every layout pass).
template <typename T, typename Visit>
void ForEachLive(const RectTransform& rect, Visit visit)
{
	for (const std::unique_ptr<core::Component>& component : rect.Object().Components())
	{
		if (!component->IsActiveAndEnabled())
		{
			continue;
		}
		if (const T* typed = ComponentAs<const T>(*component))
		{
			visit(*typed);
		}
	}
}

template <typename Read>
float Resolve(const RectTransform& rect, Read read)
{
	// Starting at the lowest int lets an element of any real priority replace the initial 0.
	float value = 0.0f;
	int priority = std::numeric_limits<int>::min();
	ForEachLive<ILayoutElement>(rect,
	                            [&](const ILayoutElement& element)
	                            {
									const float candidate = read(element);
									// A negative value leaves the choice to the others: with 50 at
									// priority 0 and -1 at priority 1 the result is 50. With 20 at
									// priority 1 it is 20, because priority beats size.
									if (candidate < 0.0f)
									{
										return;
									}
									const int candidatePriority = element.LayoutPriority();
									if (candidatePriority > priority)
									{
										value = candidate;
										priority = candidatePriority;
									}
									else if (candidatePriority == priority && candidate > value)
									{
										value = candidate;
									}
								});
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
	// Min and preferred are resolved separately and may come from different elements, so a
	// preferred 60 beside a min of 80 is raised to 80.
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
	bool ignores = false;
	// Once one ignorer has said yes, the short circuit skips the question to the rest.
	ForEachLive<ILayoutIgnorer>(rect, [&ignores](const ILayoutIgnorer& ignorer)
	                            { ignores = ignores || ignorer.IgnoreLayout(); });
	return ignores;
}

} // namespace platform::ui
