#pragma once

namespace Zarnok::UI
{

/// Registers the shop's components for screen templates: "ShopScreen", "ShopTabPage", the three lists
/// ("ShopContent_Weapon", "ShopContent_WeaponModule", "ShopContent_Medicine"), their cards and "StatWidget".
/// Once per process.
void RegisterShopTypes();

} // namespace Zarnok::UI
