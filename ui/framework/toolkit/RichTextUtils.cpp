#include "ui/framework/toolkit/RichTextUtils.h"

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace OlvernLib::UI
{

std::string RichTextUtils::WrapInlineSprite(std::string_view spriteName)
{
	std::string tag = "<sprite name=\"";
	tag.append(spriteName).append("\">");
	return tag;
}

void RichTextUtils::SetUserText(platform::ui::Text& label, std::string_view userText)
{
	// A label that parses no markup shows the text as it is.
	label.SetText(label.RichText() ? platform::ui::EscapeRichText(userText) : std::string(userText));
}

} // namespace OlvernLib::UI
