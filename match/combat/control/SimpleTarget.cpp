/*
 * Reports the object's current transform position as the focus point and looks up its optional
 * vitality component once, on waking.
 */
#include "match/combat/control/SimpleTarget.h"

#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Zarnok
{

platform::math::Vector3 SimpleTarget::FocusPosition() const
{
	return Object().GetTransform().Position();
}

void SimpleTarget::Awake()
{
	vitality = GetComponent<VitalityComponent>();
}

} // namespace Zarnok
