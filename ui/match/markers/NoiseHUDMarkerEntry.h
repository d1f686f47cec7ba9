#pragma once

#include "libs/utils/Event.h"
#include "match/ai/noise/NoiseTypes.h"
#include "ui/match/markers/HUDMarkerEntry.h"

namespace Zarnok::UI
{

/// A heard noise, on screen over its source and off screen on the edge toward it: it lives Lifespan seconds from
/// its (re)start and then raises onLifetimeExpired once. Main thread only.
class NoiseHUDMarkerEntry final : public HUDMarkerEntry
{
public:
	float Lifespan = 3.0f;
	NoiseType noiseType = NoiseType::Default;
	/// The widget's uniform scale.
	float scaleFactor = 1.0f;
	Event<NoiseHUDMarkerEntry&> onLifetimeExpired;

	OlvernLib::UI::MarkerModes Modes() const override
	{
		return OlvernLib::UI::MarkerModesWorld | OlvernLib::UI::MarkerModesCompass;
	}
	/// Seconds since the (re)start.
	float Lifetime() const { return lifetime; }
	/// Starts a full Lifespan again.
	void ResetLifetime() { lifetime = 0.0f; }

protected:
	void Update() override;

private:
	float lifetime = 0.0f;
};

} // namespace Zarnok::UI
