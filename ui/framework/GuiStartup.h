#pragma once

namespace DependencyInjectionCore
{
class Container;
}

namespace Zarnok::UI
{

class ZarnokGui;

/// Makes the screen manager on a new persistent object "ZarnokGui" with its UiRuntime (UI pass, tween system,
/// renderer, sprites, font, UI sounds), the event system with its input module, and gives it the runtime's font and
/// sprites. Main thread.
ZarnokGui& MakeGui();

/// Makes the game's screen manager (MakeGui), makes the message boxes use the rich template, and registers the
/// manager in container as ZarnokGui and as IGui. Main thread, once, during the start-up.
void RegisterGui(DependencyInjectionCore::Container& container);

} // namespace Zarnok::UI
