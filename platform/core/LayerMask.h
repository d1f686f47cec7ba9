#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace platform::core
{

/// The fixed layer table (Default 0, Water 1, UI 2, Terrain 3, Units 4, Interactables 5, IgnoreFogOfWar 6,
/// HiddenRenderer 7, Bush 8, UIObject3D 9, OutlinedObject 10; 11..31 unnamed) and 32-bit layer masks.
class LayerMask
{
public:
	static constexpr int LayerCount = 32;
	/// Layers 0..NamedLayerCount-1 have names.
	static constexpr int NamedLayerCount = 11;

	/// The layer number of a name (exact, case-sensitive), or -1 when no layer has that name.
	static int NameToLayer(std::string_view name);
	/// The name of a layer, or "" for an unnamed layer or a number outside 0..31.
	static std::string_view LayerToName(int layer);
	/// The mask with the bit of every named layer set; an unknown name adds no bit and logs a warning.
	static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
	/// The mask with only this layer's bit, taking layer & 31 (so -1 gives bit 31).
	static std::uint32_t MaskOf(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
	/// True when the mask has the bit of layer & 31; -1 tests bit 31 and no shift is undefined.
	static bool Contains(std::uint32_t mask, int layer) { return (mask & MaskOf(layer)) != 0; }
};

} // namespace platform::core
