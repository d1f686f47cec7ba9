#pragma once

namespace Zarnok::UI
{

/// Registers "RadiationManager" and "RadiationWidget" ("_FillImage", "_FillGradient", "_ValueText") for scene and
/// screen documents. Once per process.
void RegisterRadiationTypes();

} // namespace Zarnok::UI
