/*
 * Puts two fog eyes and a noise ring beside a controller on one object, then passes each attach
 * and detach on to both, eyes first. Create has to run before the other methods, since it fills
 * the two pointers they dereference without a check.
 */
#include "match/ai/fog/RevealedUnitController.h"

#include "match/ai/fog/UnitVisionController.h"
#include "match/ai/noise/UnitNoiseringController.h"
#include "platform/core/SceneObject.h"

namespace Zarnok
{

RevealedUnitController& RevealedUnitController::Create(platform::core::SceneObject& object,
                                                       const FogOfWarConfig& config)
{
	UnitVisionController& vision = object.AddComponent<UnitVisionController>();
	// Setup makes the eyes that Bind later switches on, so it comes before any Attach.
	vision.Setup(config);
	UnitNoiseringController& ring = object.AddComponent<UnitNoiseringController>();
	RevealedUnitController& controller = object.AddComponent<RevealedUnitController>();
	controller.visionController = &vision;
	controller.noiseringController = &ring;
	return controller;
}

void RevealedUnitController::Attach(Unit& unit)
{
	visionController->Bind(unit);
	noiseringController->Bind(unit);
}

void RevealedUnitController::Detach(Unit& unit)
{
	visionController->Unbind(unit);
	noiseringController->Unbind(unit);
}

} // namespace Zarnok
