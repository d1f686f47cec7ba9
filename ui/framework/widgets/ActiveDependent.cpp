/*
 * Passes the component's own enabling and disabling on to a target object, optionally reversed.
 */
#include "ui/framework/widgets/ActiveDependent.h"

#include "platform/core/SceneObject.h"

namespace Zarnok::UI
{

void ActiveDependent::SetTarget(platform::core::SceneObject* value, bool inverseValue)
{
	// Only stores the link: the target keeps its present state until the next enable or disable.
	target = value;
	inverse = inverseValue;
}

void ActiveDependent::Apply(bool ownEnabled)
{
	if (target)
	{
		target->SetActive(ownEnabled != inverse);
	}
}

} // namespace Zarnok::UI
