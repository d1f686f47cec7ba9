#pragma once

#include "match/world/Genref.h"
#include "platform/math/Vector2.h"

#include <string>

namespace Zarnok
{

/// A place where an extraction zone may appear: the zone is the placement's object, its name shown by key.
class ExtractionZoneGenref final : public Genref
{
public:
	/// Seconds (min, max) from which the zone's capture time is drawn.
	platform::math::Vector2 captureTimeSpan{20.0f, 45.0f};
	/// Localisation key of the zone's name.
	std::string nameLocalizationKey;

	float CaptureTimeMin() const { return captureTimeSpan.x; }
	float CaptureTimeMax() const { return captureTimeSpan.y; }
};

} // namespace Zarnok
