/*
 * Switches a list of scene objects on or off together with one hidden flag, skipping handles that
 * no longer resolve to an object.
 */
#include "match/world/HideableObjectsController.h"

#include "platform/core/SceneObject.h"

namespace Zarnok
{

void HideableObjectsController::OnHiddenStateChanged(bool isHidden)
{
	for (const platform::core::Handle<platform::core::SceneObject>& hideable : hideableObjects)
	{
		if (platform::core::SceneObject* object = hideable.Get())
		{
			object->SetActive(!isHidden);
		}
	}
}

} // namespace Zarnok
