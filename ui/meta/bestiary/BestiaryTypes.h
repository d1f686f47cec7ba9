#pragma once

namespace Zarnok::UI
{

/// Registers "BestiaryScreen", "MonsterWidget", "MonsterPartWidget" and the preview settings asset for scene
/// documents, with the weapon components the monster models carry. Once per process.
void RegisterBestiaryTypes();

} // namespace Zarnok::UI
