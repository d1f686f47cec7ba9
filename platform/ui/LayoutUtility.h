#pragma once

#include "platform/ui/RectTransform.h"

namespace platform::ui
{

/// Sizes an object reports to layout: over the enabled layout elements of its object, the value of the highest
/// priority that set one (ties: the larger value); 0 when none. The preferred size is at least the min size.
class LayoutUtility
{
public:
	static float GetMinSize(const RectTransform& rect, Axis axis);
	static float GetPreferredSize(const RectTransform& rect, Axis axis);
	static float GetFlexibleSize(const RectTransform& rect, Axis axis);
	/// True when an enabled layout ignorer on the object says so.
	static bool IgnoresLayout(const RectTransform& rect);
};

} // namespace platform::ui
