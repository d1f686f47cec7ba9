/*
 * Looks up text colours by id and maps a map's difficulty and bounty to them. Both GetTextColor
 * overloads choose an id and leave the lookup to ColorOf, which falls back to the default entry
 * and then to white. The two search loops go through the entries in order, so the first of several
 * with the same id wins.
 */
#include "ui/meta/TextColorsDesignsContainer.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok::UI
{

void TextColorsDesignsContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// The type registry itself tells whether this ran before, so a repeated call leaves the
	// registered types alone.
	if (platform::runtime::TypeRegistry::Of<TextColorsDesignsContainer>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterRecord<TextColorDesign>("TextColorDesign", "Zarnok.UI.TextColorDesign")
		.Field("id", &TextColorDesign::id)
		.Field("color", &TextColorDesign::color);
	auto builder = DocumentTypes::RegisterConfigAsset<TextColorsDesignsContainer>("TextColorsDesignsContainer",
	                                                                               "Zarnok.UI.TextColorsDesignsContainer");
	DeclareCollection(builder);
}

const TextColorDesign* TextColorsDesignsContainer::GetDefault() const
{
	for (const TextColorDesign& design : *this)
	{
		if (design.id == TextColorId::Generic)
		{
			return &design;
		}
	}
	// Null when the collection is empty or has no Generic entry.
	return nullptr;
}

const TextColorDesign* TextColorsDesignsContainer::GetByIdOrDefault(TextColorId id) const
{
	for (const TextColorDesign& design : *this)
	{
		if (design.id == id)
		{
			return &design;
		}
	}
	return GetDefault();
}

platform::math::Color TextColorsDesignsContainer::ColorOf(TextColorId id) const
{
	const TextColorDesign* design =
		GetMatchingOrDefault([id](const TextColorDesign& entry) { return entry.id == id; });
	return design != nullptr ? design->color : platform::math::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

platform::math::Color TextColorsDesignsContainer::GetTextColor(DisplayedMapDifficulty difficulty) const
{
	switch (difficulty)
	{
		case DisplayedMapDifficulty::Extreme:
			return ColorOf(TextColorId::Error);
		case DisplayedMapDifficulty::Challenging:
			return ColorOf(TextColorId::Warning);
		// Casual lands here, and so does a value outside the enum.
		default:
			return ColorOf(TextColorId::Positive);
	}
}

platform::math::Color TextColorsDesignsContainer::GetTextColor(DisplayedMapBounty bounty) const
{
	switch (bounty)
	{
		case DisplayedMapBounty::Plentiful:
			return ColorOf(TextColorId::Positive);
		case DisplayedMapBounty::Worthy:
			return ColorOf(TextColorId::Warning);
		// Minimal and values outside the enum. The scale runs opposite to difficulty, where the
		// highest level gives Error.
		default:
			return ColorOf(TextColorId::Error);
	}
}

} // namespace Zarnok::UI
