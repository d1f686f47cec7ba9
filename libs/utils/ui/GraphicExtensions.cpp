/*
 * Changes the opacity of a UI graphic by writing back its own colour with another alpha.
 */
#include "libs/utils/ui/GraphicExtensions.h"

#include "libs/utils/ColorExtensions.h"
#include "platform/ui/Graphic.h"

namespace OlvernLib::Extensions
{

void GraphicExtensions::SetAlpha(platform::ui::Graphic& graphic, float alpha)
{
	graphic.SetColor(ColorExtensions::WithA(graphic.GetColor(), alpha));
}

} // namespace OlvernLib::Extensions
