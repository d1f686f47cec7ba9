/*
 * Reads and writes the desktop clipboard through SDL, and gives up early when the video subsystem
 * is not running.
 */
#include "platform/services/Clipboard.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace platform::services
{

bool SdlClipboard::SetText(std::string_view text)
{
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
	{
		core::Log::Warning("Clipboard: no video subsystem; the text was not copied");
		return false;
	}
	const std::string copy(text);
	if (SDL_SetClipboardText(copy.c_str()) != 0)
	{
		core::Log::Warning(std::string("Clipboard: ") + SDL_GetError());
		return false;
	}
	return true;
}

std::string SdlClipboard::GetText() const
{
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
	{
		return {};
	}
	char* text = SDL_GetClipboardText();
	std::string result = text != nullptr ? text : "";
	// SDL hands over a buffer that the caller must free, so the text is copied first.
	SDL_free(text);
	return result;
}

} // namespace platform::services
