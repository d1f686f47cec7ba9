/*
 * Scales the value first, then formats it; a format that yields nothing falls back to the plain
 * float text.
 */
#include "ui/framework/widgets/SliderValueDisplay.h"

#include "platform/runtime/NumberFormat.h"

namespace Zarnok::UI
{

void SliderValueDisplay::SetText(float value)
{
	if (text)
	{
		const float shown = multiplicator * value;
		text->SetText(platform::runtime::FormatFloat(shown, format).value_or(platform::runtime::FloatToString(shown)));
	}
}

} // namespace Zarnok::UI
