/*
 * Compares the mark's active state with the toggle each frame, so no change event is needed.
 */
#include "ui/meta/equipment/ToggleMark.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Toggle.h"

namespace Zarnok::UI
{

void ToggleMark::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<ToggleMark>("ToggleMark", "Zarnok.UI.ToggleMark")
			.Field("toggle", &ToggleMark::toggle)
			.Field("mark", &ToggleMark::mark);
		return true;
	}();
	(void)registered;
}

void ToggleMark::LateUpdate()
{
	// SetActive is called only when the two differ; with either handle unset nothing happens.
	if (toggle.Get() != nullptr && mark.Get() != nullptr && mark->ActiveSelf() != toggle->IsOn())
	{
		mark->SetActive(toggle->IsOn());
	}
}

} // namespace Zarnok::UI
