#pragma once

namespace Zarnok::UI
{

/// Registers the daily activities screen, its tabs, panels, cards and hints, their design assets and
/// "MetaDailyQuestsManager" for scene documents. Once per process.
void RegisterDailyTypes();

} // namespace Zarnok::UI
