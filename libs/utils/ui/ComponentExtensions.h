#pragma once

namespace platform::ui
{
class ContentSizeFitter;
class HorizontalOrVerticalLayoutGroup;
class RectTransform;
} // namespace platform::ui

namespace OlvernLib::Extensions
{

/// Copies of UI layout settings from one component to another. Main thread only.
struct ComponentExtensions
{
	/// Copies the horizontal, then the vertical fit mode.
	static void Mimic(platform::ui::ContentSizeFitter& target, const platform::ui::ContentSizeFitter& other);
	/// Copies pivot, anchor minimum, anchor maximum, size delta and anchored position, in that order.
	static void Mimic(platform::ui::RectTransform& target, const platform::ui::RectTransform& other);
	/// Copies child alignment, padding (by value), spacing, reverse arrangement, and the child control, force-expand
	/// and scale flags (height before width).
	static void Mimic(platform::ui::HorizontalOrVerticalLayoutGroup& target,
	                  const platform::ui::HorizontalOrVerticalLayoutGroup& other);
};

} // namespace OlvernLib::Extensions
