#pragma once

#include "ui/framework/widgets/TabContent.h"

namespace Zarnok::UI
{

/// A page of the shop's tabs: the product lists derive from it; the loot and craft pages are plain ones.
class ShopTabPage : public Tools::UI::TabGroup::TabContent
{
};

} // namespace Zarnok::UI
