/*
 * Both positions are worked out from the object's current transform at each call, so nothing is
 * cached here.
 */
#include "ui/match/markers/HUDMarkerEntry.h"

#include "platform/core/Transform.h"

namespace Zarnok::UI
{

platform::math::Vector3 HUDMarkerEntry::PivotPosition() const
{
	return GetTransform().Position();
}

platform::math::Vector3 HUDMarkerEntry::WidgetPosition() const
{
	return PivotPosition() + widgetOffset;
}

} // namespace Zarnok::UI
