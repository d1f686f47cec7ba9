/*
 * Looks up the screen manager on each call and lets it prepare the texts of a pooled widget.
 */
#include "ui/framework/ScreenWidgetPool.h"

#include "shell/core/ContainerHolder.h"
#include "ui/framework/ZarnokGui.h"

namespace Zarnok::UI
{

void PrepareWidgetTexts(platform::core::SceneObject& widget)
{
	if (const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<ZarnokGui>())
	{
		gui->PrepareTexts(widget);
	}
}

} // namespace Zarnok::UI
