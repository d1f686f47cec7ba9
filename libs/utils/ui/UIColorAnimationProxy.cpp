/*
 * Writes a stored colour to a UI graphic late in each frame, using the graphic looked up on wake.
 */
#include "libs/utils/ui/UIColorAnimationProxy.h"

#include "platform/core/Assert.h"
#include "platform/ui/Graphic.h"

namespace TavrikLib::Utils
{

void UIColorAnimationProxy::Awake()
{
	platform::ui::Graphic* graphic = GetComponent<platform::ui::Graphic>();
	platform::core::Assert(graphic != nullptr, "UIColorAnimationProxy needs a UI Graphic on its object");
	target = graphic;
}

void UIColorAnimationProxy::LateUpdate()
{
	// Once the graphic is destroyed, the write is skipped.
	if (platform::ui::Graphic* graphic = target.Get())
	{
		graphic->SetColor(animatedColor);
	}
}

} // namespace TavrikLib::Utils
