#pragma once

namespace Zarnok::UI
{

/// A screen that can open on its loot tab (the shop), for the flow controller's loot entry.
class ILootTabHost
{
public:
	virtual ~ILootTabHost() = default;
	virtual void ShowLootTab() = 0;
};

} // namespace Zarnok::UI
