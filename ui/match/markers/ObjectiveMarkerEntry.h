#pragma once

#include "ui/match/markers/HUDMarkerEntry.h"

#include <string>

namespace Zarnok::UI
{

/// An objective's marker with its hint, on the objective's object.
class ObjectiveMarkerEntry final : public HUDMarkerEntry
{
public:
	/// The localisation key of the hint.
	std::string hintLocKey;

	OlvernLib::UI::MarkerModes Modes() const override
	{
		return OlvernLib::UI::MarkerModesWorld | OlvernLib::UI::MarkerModesCompass;
	}
};

} // namespace Zarnok::UI
