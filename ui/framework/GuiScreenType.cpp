/*
 * Defines the fixed set of layers and how two of them compare. Orders rise from 100 to 1100 in the
 * sequence written here. Screen alone is stackable, and Screen, Overlay, Loading and Tooltip are
 * the layers that do not allow duplicates.
 */
#include "ui/framework/GuiScreenType.h"

#include <utility>

namespace Zarnok::UI
{

const GuiScreenType GuiScreenType::Background{100, "Background", true, false};
const GuiScreenType GuiScreenType::Screen{200, "Screen", false, true};
const GuiScreenType GuiScreenType::InBattleScreen{300, "InBattleScreen", true, false};
const GuiScreenType GuiScreenType::Permanent{400, "Permanent", true, false};
const GuiScreenType GuiScreenType::Overlay{500, "Overlay", false, false};
const GuiScreenType GuiScreenType::Loading{600, "Loading", false, false};
const GuiScreenType GuiScreenType::Dialog{700, "Dialog", true, false};
const GuiScreenType GuiScreenType::Achievement{800, "Achievement", true, false};
const GuiScreenType GuiScreenType::ConnectionStatusOverlay{900, "ConnectionStatusOverlay", true, false};
const GuiScreenType GuiScreenType::ServerMessageOverlay{1000, "ServerMessageOverlay", true, false};
const GuiScreenType GuiScreenType::Tooltip{1100, "Tooltip", false, false};

GuiScreenType::GuiScreenType(int layerOrder, std::string layerName, bool duplicates, bool canStack)
	: order(layerOrder)
	, name(std::move(layerName))
	, allowDuplicates(duplicates)
	, stackable(canStack)
{
}

// Identity is tested first, so two different layers reach the order comparison. Dialog (700)
// against Screen (200) gives 1, and Background (100) against Screen gives -1.
int GuiScreenType::CompareTo(const GuiScreenType* other) const
{
	if (other == this)
	{
		return 0;
	}
	if (other == nullptr)
	{
		return 1;
	}
	return order < other->order ? -1 : (order > other->order ? 1 : 0);
}

} // namespace Zarnok::UI
