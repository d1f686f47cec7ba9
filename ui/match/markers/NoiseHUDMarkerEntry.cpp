/*
 * Ages a noise marker and raises its expiry once per start; the early return keeps it quiet until
 * ResetLifetime.
 */
#include "ui/match/markers/NoiseHUDMarkerEntry.h"

#include "platform/core/Time.h"

namespace Zarnok::UI
{

void NoiseHUDMarkerEntry::Update()
{
	if (lifetime >= Lifespan)
	{
		return;
	}
	lifetime += platform::core::Time::DeltaTime();
	if (lifetime >= Lifespan)
	{
		onLifetimeExpired.Raise(*this);
	}
}

} // namespace Zarnok::UI
