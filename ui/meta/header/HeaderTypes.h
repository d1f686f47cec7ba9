#pragma once

namespace Zarnok::UI
{

/// Registers the player header widgets for templates: "UserNicknameWidget" ("nameText"), "UserRankWidget"
/// ("nameText", "valueText", "progressFill", "button"), "CurrencyWidget" ("type", "valueText") and the rank
/// rewards badge "RanksCrumb" ("badgeObjects", "countText", "badgeLayout"). Once per process.
void RegisterHeaderTypes();

} // namespace Zarnok::UI
