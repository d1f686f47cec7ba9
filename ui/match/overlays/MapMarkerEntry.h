#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "ui/framework/toolkit/MarkerEntry.h"

namespace Zarnok
{
class ExtractionManager;
class ExtractionZone;
class Unit;
} // namespace Zarnok

namespace Zarnok::UI
{

/// The base of the raid map's markers: the pivot is the entry object's world position, the widget is anchored
/// widgetOffset from it. Only the map's markers display shows these. Main thread only.
class MapMarkerEntry : public OlvernLib::UI::MarkerEntry
{
public:
	/// World units added to the pivot for the widget's anchor.
	platform::math::Vector3 widgetOffset;

	platform::math::Vector3 PivotPosition() const override;
	platform::math::Vector3 WidgetPosition() const override;
};

/// The local hero on the map, turned to his facing.
class HeroMapMarkerEntry final : public MapMarkerEntry
{
public:
	/// The hero the entry sits on (not read by the map).
	platform::core::Handle<Unit> hero;

	OlvernLib::UI::MarkerModes Modes() const override { return OlvernLib::UI::MarkerModesWorld; }
};

/// An extraction zone on the map, with its name.
class ExtractionMapMarkerEntry final : public MapMarkerEntry
{
public:
	platform::core::Handle<ExtractionZone> zone;

	OlvernLib::UI::MarkerModes Modes() const override { return OlvernLib::UI::MarkerModesWorld; }
};

/// Puts a HeroMapMarkerEntry on hero and an ExtractionMapMarkerEntry on each zone of extraction (may be null) that
/// has none yet; called when the local hero is assigned, after the extraction manager placed its zones.
void AttachMapMarkerEntries(Unit& hero, const ExtractionManager* extraction);

} // namespace Zarnok::UI
