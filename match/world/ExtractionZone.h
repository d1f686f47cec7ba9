#pragma once

#include "match/world/ExtractionZoneGenref.h"
#include "match/world/Objective.h"
#include "platform/audio/SoundHandle.h"

#include <cstdint>
#include <string>

namespace platform::core
{
class Random;
}

namespace Zarnok
{

/// The objective where a hero or bot that stays alone long enough leaves the raid. Its values are drawn from its
/// placement when the extraction manager spawns it; it plays the in-progress sound while somebody extracts.
/// Main thread only.
class ExtractionZone final : public Objective
{
public:
	/// Drawn times are rounded to this step (seconds).
	static constexpr float TimeSnap = 5.0f;
	static constexpr const char* ExtractionSoundId = "raid_extraction_in_progress";

	ExtractionZoneFlags flags = ExtractionZoneFlags::Infinite;
	ExtractionZoneExpirationType expirationType = ExtractionZoneExpirationType::Count;
	/// Seconds.
	float activationDelay = 0.0f;
	int32_t activationLimit = 0;
	/// Seconds.
	float activationTimeout = 0.0f;
	std::string nameLocalizationKey;

	/// Takes the placement's name and draws, in this order, the configuration (uniformly), the activation delay,
	/// limit and time-out and the capture time, times snapped to TimeSnap with halves to even. A placement without
	/// configurations keeps the default one and still makes every draw.
	void Initialize(const ExtractionZoneGenref& genref, platform::core::Random& random);

	/// Starts the in-progress sound at the zone unless it plays.
	void PlayExtractionSound();
	/// Fades a playing in-progress sound out over 0.3 s.
	void StopExtractionSound();

protected:
	void OnDestroy() override;

private:
	platform::audio::SoundHandle extractionSound;
};

} // namespace Zarnok
