#pragma once

namespace Zarnok::UI
{

/// Registers "MetaSettingsScreen" for screen templates. Once per process.
void RegisterSettingsTypes();

} // namespace Zarnok::UI
