/*
 * Keeps the label and icon as handles, which the getters resolve on each call.
 */
#include "ui/framework/widgets/IconedText.h"

namespace Zarnok::UI
{

void IconedText::SetParts(platform::ui::Text* label, platform::ui::Image* image)
{
	text = label;
	icon = image;
}

} // namespace Zarnok::UI
