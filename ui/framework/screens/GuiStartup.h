#pragma once

namespace DependencyInjectionCore
{
class Container;
}

namespace Zarnok::UI
{

/// Makes the game's screen manager on a persistent object "ZarnokGui" (with its UiRuntime: UI pass, renderer,
/// sprites, font, UI sounds), makes the message boxes use the rich template, and registers the manager in
/// container as ZarnokGui and as IGui. Main thread, once, during the start-up.
void RegisterGui(DependencyInjectionCore::Container& container);

} // namespace Zarnok::UI
