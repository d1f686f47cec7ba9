/*
 * Resolves layer names to numbers and masks, and keeps one shared set of the named layers. Every
 * named accessor goes through Layers(), so the first call to any of them looks up the whole set,
 * and later calls only return references into it.
 */
#include "libs/utils/LayerInfo.h"

#include "libs/utils/D.h"
#include "platform/core/LayerMask.h"

namespace Zarnok
{

namespace
{

// Members are initialised in declaration order, so with several names missing the earliest one
// asserts first.
struct NamedLayers
{
	LayerInfo Default{"Default"};
	LayerInfo Water{"Water"};
	LayerInfo UI{"UI"};
	LayerInfo Terrain{"Terrain"};
	LayerInfo Units{"Units"};
	LayerInfo Interactables{"Interactables"};
	LayerInfo IgnoreFogOfWar{"IgnoreFogOfWar"};
	LayerInfo HiddenRenderer{"HiddenRenderer"};
	LayerInfo Bush{"Bush"};
	LayerInfo UIObject3D{"UIObject3D"};
	LayerInfo OutlinedObject{"OutlinedObject"};
};

// Made on first use rather than at static initialisation, so a missing name fails as an assertion a caller sees.
const NamedLayers& Layers()
{
	// Initialisation of a local static runs once even with concurrent first calls, and the object
	// lives until program exit, so callers may keep the references.
	static const NamedLayers layers;
	return layers;
}

} // namespace

LayerInfo::LayerInfo(std::string_view layerName)
	: name(layerName)
	, index(platform::core::LayerMask::NameToLayer(layerName))
{
	D::Assert(index != -1, "No layer with name <b>" + name + "</b> found!");
	// Computed only after the check, because -1 names no bit; layer 5, for example, gives 1 << 5 =
	// 32.
	mask = platform::core::LayerMask::MaskOf(index);
}

const LayerInfo& LayerInfo::Default()
{
	return Layers().Default;
}
const LayerInfo& LayerInfo::Water()
{
	return Layers().Water;
}
const LayerInfo& LayerInfo::UI()
{
	return Layers().UI;
}
const LayerInfo& LayerInfo::Terrain()
{
	return Layers().Terrain;
}
const LayerInfo& LayerInfo::Units()
{
	return Layers().Units;
}
const LayerInfo& LayerInfo::Interactables()
{
	return Layers().Interactables;
}
const LayerInfo& LayerInfo::IgnoreFogOfWar()
{
	return Layers().IgnoreFogOfWar;
}
const LayerInfo& LayerInfo::HiddenRenderer()
{
	return Layers().HiddenRenderer;
}
const LayerInfo& LayerInfo::Bush()
{
	return Layers().Bush;
}
const LayerInfo& LayerInfo::UIObject3D()
{
	return Layers().UIObject3D;
}
const LayerInfo& LayerInfo::OutlinedObject()
{
	return Layers().OutlinedObject;
}

} // namespace Zarnok
