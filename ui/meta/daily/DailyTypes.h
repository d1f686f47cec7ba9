#pragma once

namespace Zarnok::UI
{

/// Registers "MetaDailyQuestsManager" for scene documents. Once per process.
void RegisterDailyTypes();

} // namespace Zarnok::UI
