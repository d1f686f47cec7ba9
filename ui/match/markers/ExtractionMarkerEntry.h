#pragma once

#include "ui/match/markers/HUDMarkerEntry.h"

namespace Zarnok::UI
{

/// An extraction zone's marker, on the zone's object: shown while the zone is switched on.
class ExtractionMarkerEntry final : public HUDMarkerEntry
{
public:
	bool Show() const override { return IsActiveAndEnabled(); }
	OlvernLib::UI::MarkerModes Modes() const override
	{
		return OlvernLib::UI::MarkerModesWorld | OlvernLib::UI::MarkerModesCompass;
	}
};

} // namespace Zarnok::UI
