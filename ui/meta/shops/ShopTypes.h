#pragma once

namespace Zarnok::UI
{

/// Registers the shops' components for screen templates: "ShopScreen", "ShopTabPage", the three lists
/// ("ShopContent_Weapon", "ShopContent_WeaponModule", "ShopContent_Medicine"), their cards, "StatWidget",
/// "PremiumShopScreen" and its "PremiumShopScreenItem".
/// Once per process.
void RegisterShopTypes();

} // namespace Zarnok::UI
