#pragma once

#include "match/ai/noise/NoiseTypes.h"
#include "platform/core/Component.h"
#include "platform/physics/ITriggerListener.h"

namespace Zarnok
{

class NoiseManager;

/// A noise trap (rubbish that rattles when run over) on a sphere trigger. A unit this client owns that enters it at
/// the manager's trap speed or faster makes the trap's noise here and tells the other clients, which replay it.
/// Main thread only.
class NoiseTrigger final : public platform::core::Component, public platform::physics::ITriggerListener
{
public:
	/// Index in the manager's traps; the id of trap events.
	int id = -1;
	NoiseType noiseType = NoiseType::Glass;

	void SetManager(NoiseManager& manager) { noiseManager = &manager; }
	void OnTriggerEnter(platform::physics::Collider& other) override;
	void OnTriggerExit(platform::physics::Collider&) override {}

private:
	NoiseManager* noiseManager = nullptr;
};

} // namespace Zarnok
