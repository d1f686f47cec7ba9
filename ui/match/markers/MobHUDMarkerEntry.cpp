/*
 * Counts a mob marker's time down and switches the entry off at zero; OnHit tells a first hit from
 * a later one by that switch.
 */
#include "ui/match/markers/MobHUDMarkerEntry.h"

#include "platform/core/Time.h"
#include "ui/match/markers/HUDMarkersDesignContainer.h"

#include <algorithm>

namespace Zarnok::UI
{

void MobHUDMarkerEntry::OnHit(const HUDMarkersDesignContainer& design)
{
	if (!Enabled())
	{
		lifetime = design.MobsMarkersLifespan();
		SetEnabled(true);
		return;
	}
	// Lands just past the fade-in, so a later hit does not replay it. With a lifespan of 5 and a
	// fade of 1, 2 seconds left become 4, while 4.5 stay 4.5.
	lifetime = std::max(lifetime, design.MobsMarkersLifespan() - design.MobsMarkersFadeTime());
}

void MobHUDMarkerEntry::Update()
{
	lifetime -= platform::core::Time::DeltaTime();
	if (lifetime <= 0.0f)
	{
		lifetime = 0.0f;
		SetEnabled(false);
	}
}

} // namespace Zarnok::UI
