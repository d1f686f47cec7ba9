/*
 * Translates between layer numbers and names through one fixed table, and combines names into bit
 * masks.
 */
#include "platform/core/LayerMask.h"

#include "platform/core/Log.h"

#include <array>
#include <string>

namespace platform::core
{

namespace
{
// The index is the layer number, so reordering entries renumbers the layers.
constexpr std::array<std::string_view, LayerMask::NamedLayerCount> LayerNames = {
	"Default",        "Water",          "UI",   "Terrain",    "Units",          "Interactables",
	"IgnoreFogOfWar", "HiddenRenderer", "Bush", "UIObject3D", "OutlinedObject",
};
} // namespace

int LayerMask::NameToLayer(std::string_view name)
{
	for (int layer = 0; layer < NamedLayerCount; ++layer)
	{
		if (LayerNames[static_cast<std::size_t>(layer)] == name)
		{
			return layer;
		}
	}
	return -1;
}

std::string_view LayerMask::LayerToName(int layer)
{
	if (layer < 0 || layer >= NamedLayerCount)
	{
		return {};
	}
	return LayerNames[static_cast<std::size_t>(layer)];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
	std::uint32_t mask = 0;
	for (std::string_view name : names)
	{
		const int layer = NameToLayer(name);
		if (layer < 0)
		{
			Log::Warning("GetMask: no layer named \"" + std::string(name) + "\"");
			continue;
		}
		// "Water" and "Units" give 0x2 | 0x10 = 0x12. A repeated name changes nothing, and an
		// empty list gives 0.
		mask |= MaskOf(layer);
	}
	return mask;
}

} // namespace platform::core
