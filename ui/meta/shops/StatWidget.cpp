/*
 * Fills a stat row's two labels, skipping whichever handle is unset, so either may be left out.
 */
#include "ui/meta/shops/StatWidget.h"

#include "platform/ui/Text.h"

namespace Zarnok::UI
{

void StatWidget::Setup(std::string_view nameText, std::string_view valueText)
{
	if (_StatName)
	{
		_StatName->SetText(nameText);
	}
	if (_StatVal)
	{
		_StatVal->SetText(valueText);
	}
}

} // namespace Zarnok::UI
