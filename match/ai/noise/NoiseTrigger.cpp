/*
 * Sets a noise trap off when a unit owned by this client enters fast enough: the noise is made
 * locally, then announced to the other clients.
 */
#include "match/ai/noise/NoiseTrigger.h"

#include "libs/utils/LayerInfo.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/NoiseSettings.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace Zarnok
{

void NoiseTrigger::OnTriggerEnter(platform::physics::Collider& other)
{
	if (noiseManager == nullptr || other.Object().Layer() != LayerInfo::Units().index)
	{
		return;
	}
	Unit* unit = other.Object().GetComponentInParent<Unit>();
	const UnitMovementController* movement = unit != nullptr ? unit->MovementController() : nullptr;
	// Each client answers for its own units only; reacting to a foreign unit as well would double
	// the noise its owner announces.
	if (movement == nullptr || !unit->IsMine())
	{
		return;
	}
	// A normalised speed of 0.5 with a run maximum of 4 gives 2, which passes a threshold of 1.
	const float speed = movement->CurrentSpeedNormalized() * movement->RunMaxSpeed();
	if (speed < noiseManager->Settings().trapTriggerSpeed)
	{
		return;
	}
	noiseManager->TriggerNoiseTrap(*this, unit->factionTag, unit);
	noiseManager->SendTrapEvent(*this, unit->factionTag);
}

} // namespace Zarnok
