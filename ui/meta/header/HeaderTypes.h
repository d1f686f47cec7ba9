#pragma once

namespace Zarnok::UI
{

/// Registers the player header widgets for templates: "UserNicknameWidget" ("nameText"), "UserRankWidget"
/// ("nameText", "valueText", "progressFill", "button") and "CurrencyWidget" ("type", "valueText"). Once per process.
void RegisterHeaderTypes();

} // namespace Zarnok::UI
