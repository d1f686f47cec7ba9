#pragma once

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

#include <optional>

union SDL_Event;

namespace platform::input
{

/// Window size the translation needs: SDL counts from the top left (touches as fractions), we from the bottom left.
struct SdlTranslationContext
{
	int windowWidth = 1;
	int windowHeight = 1;
};

/// The platform event an SDL event stands for; none for events we do not use (key repeats, mouse events SDL
/// synthesises from touches, unknown keys and buttons, other window events). Pure: no SDL state is read.
std::optional<PlatformEvent> TranslateSdlEvent(const SDL_Event& event, const SdlTranslationContext& context);

/// The key of an SDL scancode (the platform back key is Escape); Key::None for keys we do not name.
Key KeyFromScancode(int scancode);

} // namespace platform::input
