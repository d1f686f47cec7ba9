#pragma once

namespace platform::core
{
class Component;
class Transform;
} // namespace platform::core

namespace platform::ui
{

class RectTransform;

/// Runs layout over a subtree: element inputs bottom-up, then controllers top-down (self controllers such as
/// fitters before groups on the same object), the horizontal axis before the vertical one. Inactive objects and
/// disabled components take no part.
class LayoutRebuilder
{
public:
	/// Lays out root and everything below it now. (The UI pass does this for every canvas that something under it
	/// changed since its last pass, so a change made before it is laid out in the same frame without asking.)
	static void ForceRebuildLayoutImmediate(RectTransform& root);

	/// Marks the root canvas above changed (the topmost canvas among it and its ancestors) for the next UI pass.
	/// Rect values, layout inputs and the object tree call it; nothing when no canvas is above.
	static void MarkLayoutForRebuild(const core::Transform& changed);
	/// The same for the object of a layout component. [Limit: the component is attached]
	static void MarkLayoutForRebuild(const core::Component& changed);

	/// While one lives, marks are dropped: the UI pass holds one while it lays out and refreshes a canvas that it
	/// marks clean afterwards.
	class MarksIgnored
	{
	public:
		MarksIgnored() { ++ignoring; }
		~MarksIgnored() { --ignoring; }
		MarksIgnored(const MarksIgnored&) = delete;
		MarksIgnored& operator=(const MarksIgnored&) = delete;
	};

private:
	static inline int ignoring = 0;
};

} // namespace platform::ui
