#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Zarnok
{

/// One named physics layer of the platform's fixed layer table: its name, its number and the mask with its one bit.
struct LayerInfo
{
	std::string name;
	/// 32-bit layer mask with exactly the layer's bit.
	std::uint32_t mask = 0;
	/// The layer number, 0..31.
	int index = 0;

	/// The layer called layerName. Asserts ("No layer with name <b>...</b> found!") when the table has no such layer.
	explicit LayerInfo(std::string_view layerName);

	/// The masks of both layers or-ed / and-ed.
	friend std::uint32_t operator|(const LayerInfo& left, const LayerInfo& right) { return left.mask | right.mask; }
	friend std::uint32_t operator&(const LayerInfo& left, const LayerInfo& right) { return left.mask & right.mask; }

	/// The eleven named layers. All of them are made, in this order, on the first use of any; the first use asserts
	/// when the layer table lacks one of the names.
	static const LayerInfo& Default();
	static const LayerInfo& Water();
	static const LayerInfo& UI();
	static const LayerInfo& Terrain();
	static const LayerInfo& Units();
	static const LayerInfo& Interactables();
	static const LayerInfo& IgnoreFogOfWar();
	static const LayerInfo& HiddenRenderer();
	static const LayerInfo& Bush();
	static const LayerInfo& UIObject3D();
	static const LayerInfo& OutlinedObject();
};

} // namespace Zarnok
