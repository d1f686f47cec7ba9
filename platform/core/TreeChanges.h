#pragma once

namespace platform::core
{

class Transform;

/// What changed about a transform: its place in the object tree (re-parenting, at the old and the new place;
/// sibling order; activation; enabling or adding a component of its object) or its own local pose.
enum class TreeChange
{
	Place,
	Pose,
};

/// Hears the changes of the object tree that can move UI layout. Installed by the UI library; none by default.
/// Main thread.
using TreeChangeListener = void (*)(const Transform& changed, TreeChange change);
void SetTreeChangeListener(TreeChangeListener listener);
/// Tells the listener, when there is one.
void NotifyTreeChanged(const Transform& changed, TreeChange change);

} // namespace platform::core
