/*
 * Looks up the window's rectangle from its own object on each call, keeping no copy.
 */
#include "ui/framework/toolkit/Window.h"

#include "platform/ui/RectTransform.h"

namespace OlvernLib::UI
{

platform::ui::RectTransform* Window::RectTransform() const
{
	return platform::ui::RectOf(Object());
}

} // namespace OlvernLib::UI
