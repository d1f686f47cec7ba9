/*
 * Places map markers relative to their scene object and attaches them to the hero and the
 * extraction zones.
 */
#include "ui/match/overlays/MapMarkerEntry.h"

#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Zarnok::UI
{

platform::math::Vector3 MapMarkerEntry::PivotPosition() const
{
	return GetTransform().Position();
}

platform::math::Vector3 MapMarkerEntry::WidgetPosition() const
{
	return PivotPosition() + widgetOffset;
}

// Looking for an existing entry first keeps repeated calls from adding duplicates: when another
// hero is assigned, he gets his own entry and the zones keep theirs.
void AttachMapMarkerEntries(Unit& hero, const ExtractionManager* extraction)
{
	if (hero.GetComponent<HeroMapMarkerEntry>() == nullptr)
	{
		hero.Object().AddComponent<HeroMapMarkerEntry>().hero = &hero;
	}
	if (extraction == nullptr)
	{
		return;
	}
	for (ExtractionZone* zone : extraction->Zones())
	{
		if (zone != nullptr && zone->GetComponent<ExtractionMapMarkerEntry>() == nullptr)
		{
			zone->Object().AddComponent<ExtractionMapMarkerEntry>().zone = zone;
		}
	}
}

} // namespace Zarnok::UI
