#pragma once

#include "libs/utils/Event.h"
#include "libs/utils/IPoolable.h"
#include "ui/match/markers/FloatingTextDesign.h"
#include "ui/match/markers/HUDMarkerEntry.h"

#include <string>

namespace Zarnok::UI
{

/// A floating text over a world point (a damage number, a pick-up): pooled by the floating texts' owner, which
/// times it by lifetime. Main thread only.
class FloatingTextHUDMarkerEntry final : public HUDMarkerEntry, public OlvernLib::Pools::IPoolable
{
public:
	std::string text;
	/// How its widget shows and animates it.
	FloatingTextDesign design;
	/// Seconds left.
	float lifetime = 0.0f;
	/// Raised when the entry goes back to its pool.
	Event<FloatingTextHUDMarkerEntry&> onDeallocated;

	OlvernLib::UI::MarkerModes Modes() const override { return OlvernLib::UI::MarkerModesWorld; }
	void OnAllocated() override {}
	void OnDeallocated() override { onDeallocated.Raise(*this); }
};

} // namespace Zarnok::UI
