/*
 * Gives an observed unit its sight as two fog revealers on child objects, whose radii depend on
 * whether the unit is alive. Setup has to come first, as the other calls use its config and eyes
 * unchecked. Bind then picks the radii for the unit's present state and listens for its death,
 * which starts two tweens that Update carries to their end.
 */
#include "match/ai/fog/UnitVisionController.h"

#include "match/ai/fog/FogOfWarConfig.h"
#include "match/ai/fog/FogOfWarRevealer3D.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace Zarnok
{

namespace
{

FOW::FogOfWarRevealer3D& MakeEye(platform::core::SceneObject& parent, const char* name, const FogOfWarConfig& config,
                                 float viewAngle)
{
	platform::core::SceneObject& object = platform::core::SceneObject::Create(name, &parent);
	// Deactivated before the revealer is added, so the eye is set up while off and reveals nothing
	// until Bind.
	object.SetActive(false);
	FOW::FogOfWarRevealer3D& eye = object.AddComponent<FOW::FogOfWarRevealer3D>();
	eye.SetViewAngle(viewAngle);
	eye.SetObstacleMask(config.obstacleMask);
	eye.SetRaycastResolution(config.raycastResolution);
	eye.SetEyeOffset(config.eyeOffset);
	eye.SetUnobscuredRadius(config.unobscuredRadius);
	return eye;
}

} // namespace

void UnitVisionController::Setup(const FogOfWarConfig& settings)
{
	config = &settings;
	revealerCone = &MakeEye(Object(), "RevealerCone", settings, settings.VisionCone());
	revealerCircle = &MakeEye(Object(), "RevealerCircle", settings, 360.0f);
	// Starts from the alive radii, which are what a first unit without vitality gets.
	SetVisionImmediate(false);
}

void UnitVisionController::Bind(Unit& unit)
{
	Unsubscribe();
	if (VitalityComponent* health = unit.Vitality())
	{
		vitality = health;
		diedHandler = health->OnDied_Validated.AddCallable(
			[this](const DamageInfoValidated&) { SetVisionAnimated(true); });
		// A unit that is already dead gets the dead radii without a tween; the call also ends
		// tweens left over from an earlier unit.
		SetVisionImmediate(health->IsDead());
	}
	revealerCone->Object().SetActive(true);
	revealerCircle->Object().SetActive(true);
}

void UnitVisionController::Unbind(Unit& /*unit*/)
{
	Unsubscribe();
	revealerCone->Object().SetActive(false);
	revealerCircle->Object().SetActive(false);
}

void UnitVisionController::SetVisionImmediate(bool isDead)
{
	const VisionRangeConfig& radii = isDead ? config->VisionRangeDead() : config->VisionRangeAlive();
	// A tween left running would overwrite the radii set below in the next Update.
	coneTween.running = false;
	circleTween.running = false;
	revealerCone->SetViewRadius(radii.Cone());
	revealerCircle->SetViewRadius(radii.Circle());
}

void UnitVisionController::SetVisionAnimated(bool isDead)
{
	const VisionRangeConfig& radii = isDead ? config->VisionRangeDead() : config->VisionRangeAlive();
	// Starting from the present radius rather than the alive one avoids a jump when another tween
	// is still under way.
	coneTween = {revealerCone->ViewRadius(), radii.Cone(), 0.0f, true};
	circleTween = {revealerCircle->ViewRadius(), radii.Circle(), 0.0f, true};
}

void UnitVisionController::Update()
{
	const float delta = platform::core::Time::DeltaTime();
	Step(*revealerCone, coneTween, delta);
	Step(*revealerCircle, circleTween, delta);
}

void UnitVisionController::Step(FOW::FogOfWarRevealer3D& eye, RadiusTween& tween, float deltaTime) const
{
	if (!tween.running)
	{
		return;
	}
	tween.elapsed += deltaTime;
	// With a duration of 0.3, a tween from 10 to 4 that has run 0.15 seconds has t = 0.5 and a
	// radius of 7. A duration of zero or less ends in the first step instead of dividing by it.
	const float t = tweenDuration > 0.0f ? std::clamp(tween.elapsed / tweenDuration, 0.0f, 1.0f) : 1.0f;
	eye.SetViewRadius(tween.from + (tween.to - tween.from) * t);
	// The step that reaches t = 1 still sets the end radius before the tween stops.
	tween.running = t < 1.0f;
}

void UnitVisionController::Unsubscribe()
{
	if (VitalityComponent* health = vitality.Get())
	{
		health->OnDied_Validated.Remove(diedHandler);
	}
	vitality = nullptr;
	diedHandler = {};
}

void UnitVisionController::OnDestroy()
{
	Unsubscribe();
}

} // namespace Zarnok
