#pragma once

namespace Zarnok
{

/// Registers the unit model components (visuals, team colours, rig, animation layers, weapon view) as document
/// types. Once per process; later calls do nothing.
void RegisterUnitVisualsComponentTypes();

} // namespace Zarnok
