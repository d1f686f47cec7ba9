/*
 * Answers whether a hero's marker may show, from the state of its vitality or its unit; an object
 * that is gone means no.
 */
#include "ui/match/markers/MarkerVisibility.h"

#include "match/ai/fog/HiddenUnitController.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"

namespace Zarnok::UI
{

VitalityMarkerVisibility::VitalityMarkerVisibility(VitalityComponent* value) : vitality(value) {}

bool VitalityMarkerVisibility::ShowMarker() const
{
	const VitalityComponent* component = vitality.Get();
	return component != nullptr && component->ShowMarker();
}

UnitMarkerVisibility::UnitMarkerVisibility(Unit* value) : unit(value) {}

bool UnitMarkerVisibility::ShowMarker() const
{
	const Unit* seen = unit.Get();
	if (seen == nullptr || (seen->isInBush && !seen->localPlayerInTheSameBush))
	{
		return false;
	}
	// The cast gives nullptr for no hideable as well as for one of another type; in both cases the
	// fog does not hide the marker.
	const auto* hidden = dynamic_cast<const HiddenUnitController*>(seen->fogOfWarHideable.Get());
	return hidden == nullptr || hidden->ShowMarker();
}

} // namespace Zarnok::UI
