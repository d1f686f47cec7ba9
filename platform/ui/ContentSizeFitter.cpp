/*
 * Resizes a rect to the size its own content reports. Both layout callbacks share Fit but pass
 * their own axis and mode, so one axis can be fitted while the other stays free.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutUtility.h"

namespace platform::ui
{
namespace
{

void Fit(core::Transform& transform, Axis axis, ContentSizeFitter::FitMode mode)
{
	// An object with a plain transform gives null here and is left alone.
	auto* rect = dynamic_cast<RectTransform*>(&transform);
	if (rect == nullptr || mode == ContentSizeFitter::FitMode::Unconstrained)
	{
		return;
	}
	const float size = mode == ContentSizeFitter::FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
	                                                               : LayoutUtility::GetPreferredSize(*rect, axis);
	rect->SetSizeWithCurrentAnchors(axis, size);
}

} // namespace

void ContentSizeFitter::SetLayoutHorizontal()
{
	Fit(GetTransform(), Axis::Horizontal, horizontalFit);
}

void ContentSizeFitter::SetLayoutVertical()
{
	Fit(GetTransform(), Axis::Vertical, verticalFit);
}

} // namespace platform::ui
