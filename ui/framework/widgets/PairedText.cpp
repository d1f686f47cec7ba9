/*
 * Stores the two texts in the order in which Texts and Graphics return them.
 */
#include "ui/framework/widgets/PairedText.h"

namespace Zarnok::UI
{

void PairedText::SetTexts(platform::ui::Text* a, platform::ui::Text* b)
{
	textA = a;
	textB = b;
}

} // namespace Zarnok::UI
