#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace Zarnok
{

class ExtractionZoneGenref;

/// A place where a hero or bot enters the raid: the object's position and rotation.
class UnitSpawnPoint final : public platform::core::Component
{
public:
	/// The extraction-zone placements offered to a unit that entered here.
	std::vector<platform::core::Handle<ExtractionZoneGenref>> AvailableExtractionPoints;
};

} // namespace Zarnok
