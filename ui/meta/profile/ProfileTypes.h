#pragma once

namespace Zarnok::UI
{

/// Registers "UserProfileScreen" for scene documents. Once per process.
void RegisterProfileTypes();

} // namespace Zarnok::UI
