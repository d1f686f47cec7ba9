#pragma once

#include "match/ai/fog/UnitFogOfWarController.h"

namespace Zarnok
{

class FogOfWarConfig;
class UnitNoiseringController;
class UnitVisionController;

/// The controller of the locally observed unit: its two fog eyes and its noise ring, on its own object.
class RevealedUnitController final : public UnitFogOfWarController
{
public:
	/// Adds the eyes and the ring to object and the controller last; config must outlive them.
	static RevealedUnitController& Create(platform::core::SceneObject& object, const FogOfWarConfig& config);

	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;
	UnitVisionController& Vision() const { return *visionController; }
	UnitNoiseringController& Noisering() const { return *noiseringController; }

private:
	UnitVisionController* visionController = nullptr;
	UnitNoiseringController* noiseringController = nullptr;
};

} // namespace Zarnok
