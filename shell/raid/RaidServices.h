#pragma once

namespace DependencyInjectionCore
{
class Container;
}
namespace platform::runtime
{
class IClock;
}

namespace Zarnok::RaidServices
{

/// Registers the document types of raid scenes: physics, navigation, the match world's components, the probes,
/// trigger bounds and test targets a map may carry, the join, and the HUD's
/// overlays and controls.
void RegisterTypes();

/// Makes the client's raid link (RaidNetwork, on a persistent object) and registers it, its NetworkManager, its
/// room client and the RaidConnection every gameplay scene takes. Needs the configuration, the definitions, the
/// stats manager and the scene switcher registered before; clock must outlive the process's raids.
void Register(DependencyInjectionCore::Container& container, const platform::runtime::IClock& clock);

} // namespace Zarnok::RaidServices
