/*
 * While enabled, listens to the inner volume's enter event and the outer volume's exit event and
 * passes them on as unit events. The handlers stored on enabling are the ones removed on
 * disabling, so repeated toggling does not stack subscriptions.
 */
#include "match/world/DangerZone.h"

#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace Zarnok
{

void DangerZone::OnEnable()
{
	if (ColliderTriggerEvents* interior = interiorTrigger.Get())
	{
		interiorHandler = interior->onTriggerEnter.AddCallable([this](platform::physics::Collider& other)
		                                                       { OnTriggerEnterInterior(other); });
	}
	if (ColliderTriggerEvents* exterior = exteriorTrigger.Get())
	{
		exteriorHandler = exterior->onTriggerExit.AddCallable([this](platform::physics::Collider& other)
		                                                      { OnTriggerExitExterior(other); });
	}
}

void DangerZone::OnDisable()
{
	if (ColliderTriggerEvents* interior = interiorTrigger.Get())
	{
		interior->onTriggerEnter.Remove(interiorHandler);
	}
	if (ColliderTriggerEvents* exterior = exteriorTrigger.Get())
	{
		exterior->onTriggerExit.Remove(exteriorHandler);
	}
}

void DangerZone::OnTriggerEnterInterior(platform::physics::Collider& other)
{
	// The collider may sit on a child object, so the unit is looked up through the parents; a
	// collider that belongs to no unit raises nothing.
	if (Unit* unit = other.Object().GetComponentInParent<Unit>())
	{
		onUnitEnters.Raise(*this, *unit);
	}
}

void DangerZone::OnTriggerExitExterior(platform::physics::Collider& other)
{
	if (Unit* unit = other.Object().GetComponentInParent<Unit>())
	{
		onUnitExits.Raise(*this, *unit);
	}
}

} // namespace Zarnok
