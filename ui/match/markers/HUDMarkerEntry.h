#pragma once

#include "platform/math/Vector3.h"
#include "ui/framework/toolkit/MarkerEntry.h"

namespace Zarnok::UI
{

/// The base of the raid's world markers: the pivot is the entry object's world position, the widget is anchored
/// widgetOffset above it. Only the HUD's markers display shows these. Main thread only.
class HUDMarkerEntry : public OlvernLib::UI::MarkerEntry
{
public:
	/// World units added to the pivot for the widget's anchor.
	platform::math::Vector3 widgetOffset;

	platform::math::Vector3 PivotPosition() const override;
	platform::math::Vector3 WidgetPosition() const override;
};

} // namespace Zarnok::UI
