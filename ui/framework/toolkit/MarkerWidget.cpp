/*
 * Looks the rect transform up on each call instead of caching it, and asserts that the object has
 * one.
 */
#include "ui/framework/toolkit/MarkerWidget.h"

#include "libs/utils/D.h"
#include "platform/ui/RectTransform.h"

namespace OlvernLib::UI
{

platform::ui::RectTransform& MarkerWidget::Transform() const
{
	platform::ui::RectTransform* rect = platform::ui::RectOf(Object());
	D::Assert(rect != nullptr, "MarkerWidget: the widget's object has no rect transform");
	return *rect;
}

} // namespace OlvernLib::UI
