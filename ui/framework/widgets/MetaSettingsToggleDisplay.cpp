/*
 * Sets one of two stored colours on the listed images that still exist; new colours or images show
 * only after the next SetState.
 */
#include "ui/framework/widgets/MetaSettingsToggleDisplay.h"

namespace Zarnok::UI
{

void MetaSettingsToggleDisplay::SetGrayscalers(std::vector<platform::ui::Image*> images)
{
	grayscalers.assign(images.begin(), images.end());
}

void MetaSettingsToggleDisplay::SetState(bool isOn)
{
	for (const platform::core::Handle<platform::ui::Image>& image : grayscalers)
	{
		if (image)
		{
			image->SetColor(colors[isOn ? 0 : 1]);
		}
	}
}

} // namespace Zarnok::UI
