#pragma once

#include <string>
#include <string_view>

namespace platform::ui
{
class Text;
}

namespace OlvernLib::UI
{

/// Rich-text helpers for labels.
struct RichTextUtils
{
	/// The inline sprite tag of spriteName: <sprite name="soft"> for "soft".
	static std::string WrapInlineSprite(std::string_view spriteName);
	/// Writes text a player or peer typed (a nickname, a chat line) into label so that it shows literally: tags in
	/// it are escaped (or left as they are on a label that parses no markup), never parsed as markup.
	static void SetUserText(platform::ui::Text& label, std::string_view userText);
};

} // namespace OlvernLib::UI
