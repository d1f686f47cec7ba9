#pragma once

#include "match/combat/weapons/AnimationLayer.h"

#include <limits>
#include <string>

namespace platform::anim
{
struct AnimationEvent;
}

namespace Zarnok
{

class NoiseManager;
class UnitMovementController;

/// Plays a unit model's footstep sound on the footstep events of its walk and run clips, while the listener is
/// within the Steps hearing range: at most one step every MinStepInterval seconds, a hero's or bot's louder the
/// faster it runs, a mob's always at full volume. Main thread only.
class FootstepsSoundController final : public AnimationLayer
{
public:
	static constexpr float MinStepInterval = 0.2f;
	/// The clips' event name.
	static constexpr const char* EventName = "FootstepEvent";

	/// Takes the unit's movement, the footstep sound of its visuals definition and the raid's noise manager.
	void Attach(Unit& unit) override;
	void FootstepEvent(const platform::anim::AnimationEvent& event);

private:
	NoiseManager* ResolveNoiseManager();

	platform::core::Handle<Unit> owner;
	platform::core::Handle<UnitMovementController> movement;
	platform::core::Handle<NoiseManager> noiseManager;
	std::string footstepsSound;
	bool volumeDependsOnSpeed = true;
	float lastStepTime = -std::numeric_limits<float>::infinity();
};

} // namespace Zarnok
