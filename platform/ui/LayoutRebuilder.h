#pragma once

namespace platform::ui
{

class RectTransform;

/// Runs layout over a subtree: element inputs bottom-up, then controllers top-down (self controllers such as
/// fitters before groups on the same object), the horizontal axis before the vertical one. Inactive objects and
/// disabled components take no part.
class LayoutRebuilder
{
public:
	/// Lays out root and everything below it now. (The UI pass does this for every canvas each frame, so a change
	/// made before it is laid out in the same frame without asking.)
	static void ForceRebuildLayoutImmediate(RectTransform& root);
};

} // namespace platform::ui
