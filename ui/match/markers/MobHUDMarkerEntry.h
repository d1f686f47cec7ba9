#pragma once

#include "ui/match/markers/HUDMarkerEntry.h"

namespace Zarnok::UI
{

class HUDMarkersDesignContainer;

/// A damaged mob's health bar (on the mob unit's object): lives a lifespan after the first hit, at least the
/// lifespan less the fade after each later one, and switches itself off when its time is up. Main thread only.
class MobHUDMarkerEntry final : public HUDMarkerEntry
{
public:
	/// Seconds left.
	float lifetime = 0.0f;

	OlvernLib::UI::MarkerModes Modes() const override { return OlvernLib::UI::MarkerModesWorld; }
	/// A hit: a switched-off entry switches on with the full lifespan; a live one keeps at least the lifespan less
	/// the fade time.
	void OnHit(const HUDMarkersDesignContainer& design);

protected:
	void Update() override;
};

} // namespace Zarnok::UI
