/*
 * Describes the floating text designs to the document system and looks designs up by id.
 * RegisterTypes ties document field names to the members of the design record and of the
 * container, so renaming a string here changes what documents must contain. The lookups return
 * pointers into the container's own elements, so callers that need a design for longer should copy
 * it.
 */
#include "ui/match/markers/FloatingTextsDesignsContainer.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>

namespace Zarnok::UI
{

void FloatingTextsDesignsContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// The container's own entry in the type registry serves as the mark that registration has been
	// done.
	if (platform::runtime::TypeRegistry::Of<FloatingTextsDesignsContainer>() != nullptr)
	{
		return;
	}
	// The record is the container's element type, so it is described ahead of the collection
	// declared at the end.
	DocumentTypes::RegisterRecord<FloatingTextDesign>("FloatingTextDesign", "Zarnok.UI.FloatingTextDesign")
		.Field("id", &FloatingTextDesign::id)
		.Field("color", &FloatingTextDesign::color)
		.Field("material", &FloatingTextDesign::material)
		.Field("animateMove", &FloatingTextDesign::animateMove)
		.Field("animateFade", &FloatingTextDesign::animateFade)
		.Field("fadeCurve", &FloatingTextDesign::fadeCurve)
		.Field("animateScale", &FloatingTextDesign::animateScale)
		.Field("scaleSpan", &FloatingTextDesign::scaleSpan)
		.Field("scaleCurve", &FloatingTextDesign::scaleCurve)
		.Field("animateShake", &FloatingTextDesign::animateShake)
		.Field("animationDuration", &FloatingTextDesign::animationDuration);
	auto builder = DocumentTypes::RegisterConfigAsset<FloatingTextsDesignsContainer>(
		"FloatingTextsDesignsContainer", "Zarnok.UI.FloatingTextsDesignsContainer");
	builder.Field("moveCurve", &FloatingTextsDesignsContainer::moveCurve)
		.Field("shakeStrength", &FloatingTextsDesignsContainer::shakeStrength)
		.Field("shakeVibrato", &FloatingTextsDesignsContainer::shakeVibrato)
		.Field("shakeRandomness", &FloatingTextsDesignsContainer::shakeRandomness);
	DeclareCollection(builder);
}

const FloatingTextDesign* FloatingTextsDesignsContainer::GetDefault() const
{
	// Searches in order by the id member, so with duplicate ids the earliest design wins.
	const auto found = std::ranges::find(*this, FloatingTextDesignId::DEFAULT, &FloatingTextDesign::id);
	return found != end() ? &*found : nullptr;
}

const FloatingTextDesign* FloatingTextsDesignsContainer::GetDesign(FloatingTextDesignId id) const
{
	// The predicate decides only what matches; the fallback for an unknown id is left to the base
	// class.
	return GetMatchingOrDefault([id](const FloatingTextDesign& design) { return design.id == id; });
}

} // namespace Zarnok::UI
