#pragma once

#include "match/world/Genref.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace Zarnok
{

class ExtractionZoneView;

/// Bit flags of an extraction zone; drawn and kept, read by nothing yet.
enum class ExtractionZoneFlags : int32_t
{
	Infinite = 1,
	Delayed = 2,
	Key = 4,
};

enum class ExtractionZoneExpirationType : int32_t
{
	Count = 0,
	Timeout = 1,
};

/// One possible configuration of an extraction zone.
struct ExtractionZoneGenConfig
{
	ExtractionZoneFlags flags = ExtractionZoneFlags::Infinite;
	ExtractionZoneExpirationType expirationType = ExtractionZoneExpirationType::Count;
	/// Seconds (min, max).
	platform::math::Vector2 activationDelaySpan{60.0f, 120.0f};
	platform::math::Vector2Int activationLimitSpan{1, 2};
	/// Seconds (min, max).
	platform::math::Vector2 activationTimeoutSpan{30.0f, 120.0f};
	/// Not used by the draw.
	float weight = 1.0f;
};

/// A place where an extraction zone may appear, with its trigger shape and its name shown by key.
class ExtractionZoneGenref final : public Genref
{
public:
	/// The configurations a zone here may take; a zone draws one uniformly.
	std::vector<ExtractionZoneGenConfig> configs{ExtractionZoneGenConfig{}};
	/// Seconds (min, max) from which the zone's capture time is drawn.
	platform::math::Vector2 captureTimeSpan{20.0f, 45.0f};
	/// The zone's trigger volume here (with a ColliderTriggerEvents); moved under the zone when it spawns.
	platform::core::Handle<platform::core::SceneObject> shape;
	/// The zone's look here; none: the zone has no lamp and cap.
	platform::core::Handle<ExtractionZoneView> view;
	/// Localisation key of the zone's name.
	std::string nameLocalizationKey;

	float CaptureTimeMin() const { return captureTimeSpan.x; }
	float CaptureTimeMax() const { return captureTimeSpan.y; }
};

} // namespace Zarnok
