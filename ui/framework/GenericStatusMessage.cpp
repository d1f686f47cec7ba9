/*
 * Passes a message to the label behind a handle and reads it back; without a label, a write is
 * dropped.
 */
#include "ui/framework/GenericStatusMessage.h"

#include "platform/ui/Text.h"

namespace Zarnok::UI
{

void GenericStatusMessage::SetMessage(const std::string& value)
{
	if (platform::ui::Text* label = text.Get())
	{
		label->SetText(value);
	}
}

std::string GenericStatusMessage::Message() const
{
	const platform::ui::Text* label = text.Get();
	return label != nullptr ? label->GetText() : std::string();
}

} // namespace Zarnok::UI
