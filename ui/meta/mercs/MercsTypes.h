#pragma once

namespace Zarnok::UI
{

/// Registers "MercsShopScreen", its "MercOfferWidget" (with the "MercSlotView" record) and the scene's
/// "MercsManager". Once per process.
void RegisterMercsTypes();

} // namespace Zarnok::UI
