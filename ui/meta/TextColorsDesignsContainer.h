#pragma once

#include "libs/utils/ContainerAsset.h"
#include "platform/math/Color.h"

#include <cstdint>

namespace Zarnok::UI
{

enum class TextColorId : int32_t
{
	Generic = 0,
	Error = 1,
	Positive = 2,
	Warning = 3,
	InventoryLoad = 4,
	Ammo = 5,
	Gray = 6,
};

enum class DisplayedMapDifficulty : int32_t
{
	Casual = 0,
	Challenging = 1,
	Extreme = 2,
};

enum class DisplayedMapBounty : int32_t
{
	Minimal = 0,
	Worthy = 1,
	Plentiful = 2,
};

struct TextColorDesign
{
	TextColorId id = TextColorId::Generic;
	platform::math::Color color;

	TextColorId Id() const { return id; }
	const platform::math::Color& Color() const { return color; }
};

/// The text colours of the screens and the HUD, one entry per id (the design asset
/// "Singleton/TextColorsDesignsContainer"); the first Generic entry is the default.
class TextColorsDesignsContainer : public OlvernLib::Tools::ContainerScriptableObject<TextColorDesign>
{
public:
	/// Registers the asset and its record as document types (once; later calls do nothing).
	static void RegisterTypes();

	const TextColorDesign* GetDefault() const override;
	/// The first entry of id, else the default; no warning.
	const TextColorDesign* GetByIdOrDefault(TextColorId id) const;
	/// Extreme: Error, Challenging: Warning, else Positive; opaque white when nothing matches and there is no
	/// default (the miss is logged).
	platform::math::Color GetTextColor(DisplayedMapDifficulty difficulty) const;
	/// Plentiful: Positive, Worthy: Warning, else Error.
	platform::math::Color GetTextColor(DisplayedMapBounty bounty) const;

private:
	platform::math::Color ColorOf(TextColorId id) const;
};

} // namespace Zarnok::UI
