#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace Zarnok::UI
{

class ExtractionZoneItem;

/// The objectives overlay's list of the raid's extraction zones: item i shows zone i of the extraction manager's
/// spawned zones; items beyond the zones are hidden, zones beyond the items are not listed. Main thread only.
class ExtractionZoneWidget final : public platform::core::Component
{
public:
	/// Set in the template, in list order.
	std::vector<platform::core::Handle<ExtractionZoneItem>> items;

protected:
	void Start() override;
};

} // namespace Zarnok::UI
