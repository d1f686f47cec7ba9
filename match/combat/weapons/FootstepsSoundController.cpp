/*
 * Turns footstep events of the model's clips into 3D sounds. Attach copies what the steps need
 * from the unit; FootstepEvent then checks for a missing unit or sound, the minimum interval and
 * the noise range before it plays. lastStepTime links one event to the next.
 */
#include "match/combat/weapons/FootstepsSoundController.h"

#include "match/ai/noise/NoiseManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

namespace Zarnok
{

void FootstepsSoundController::Attach(Unit& unit)
{
	owner = unit;
	movement = unit.MovementController();
	// Without a visuals definition the sound is empty, which makes FootstepEvent return at once.
	footstepsSound = unit.visualsDef != nullptr ? unit.visualsDef->Sound_FootSteps : std::string();
	volumeDependsOnSpeed = unit.UnitType() != Unit::UnitAssignmentType::Mob;
	noiseManager = platform::core::EngineObject::FindObjectOfType<NoiseManager>();
}

NoiseManager* FootstepsSoundController::ResolveNoiseManager()
{
	// A unit built before the raid's senses stand finds the manager on its first step.
	if (noiseManager.Get() == nullptr)
	{
		noiseManager = platform::core::EngineObject::FindObjectOfType<NoiseManager>();
	}
	return noiseManager.Get();
}

void FootstepsSoundController::FootstepEvent(const platform::anim::AnimationEvent& /*event*/)
{
	const UnitMovementController* walker = movement.Get();
	const Unit* unit = owner.Get();
	if (walker == nullptr || unit == nullptr || footstepsSound.empty())
	{
		return;
	}
	const float now = platform::core::Time::GameTime();
	// The first step passes because lastStepTime starts at minus infinity. After a step at 10.0 s,
	// one at 10.1 s is dropped and one at 10.3 s passes.
	if (now - lastStepTime < MinStepInterval)
	{
		return;
	}
	const NoiseManager* manager = ResolveNoiseManager();
	const platform::math::Vector3 position = unit->GetTransform().Position();
	if (manager == nullptr || !manager->NoiseIsInRange(position, NoiseType::Steps))
	{
		return;
	}
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	if (audio == nullptr)
	{
		return;
	}
	audio->Play3D(footstepsSound, position, volumeDependsOnSpeed ? walker->CurrentSpeedNormalized() : 1.0f);
	// Stamped only when a sound was requested, so a step out of range does not hold back the next
	// one.
	lastStepTime = now;
}

} // namespace Zarnok
