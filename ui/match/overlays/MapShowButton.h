#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/EventInterfaces.h"

namespace Zarnok::UI
{

class MapOverlay;

/// Shows the map while a finger is held on it: a pointer down on its object activates the overlay's object, a
/// pointer up deactivates it, each with its minimap sound. Main thread only.
class MapShowButton final : public platform::core::Component,
							public platform::ui::IPointerDownHandler,
							public platform::ui::IPointerUpHandler
{
public:
	/// Set in the template.
	platform::core::Handle<MapOverlay> overlay;

	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;
};

} // namespace Zarnok::UI
