/*
 * Turns the room clock into one countdown value and drives the announcements, sounds, effects and
 * final kill from it. Update refreshes the value, fires at zero and advances the running effect;
 * LateUpdate then compares the value with the stage, sound and effect thresholds, using flags so
 * that each starts once. Initialize must come before the calls that set the trigger time or the
 * delay, because they already read the room clock.
 */
#include "match/world/ExterminationManager.h"

#include "libs/utils/D.h"
#include "match/net/protocol/ProtocolEnums.h"
#include "match/world/ExtractionManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "shared_logic/engine/definitions/ILocalization.h"

#include <algorithm>
#include <limits>

namespace Zarnok
{

namespace
{

using platform::math::Mathf;

void PlaySound(const char* sound)
{
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play2D(sound, 1.0f);
	}
}

} // namespace

void ExterminationManager::Initialize(Dependencies dependencies)
{
	D::Assert(dependencies.Units != nullptr && dependencies.Vitality != nullptr &&
	              dependencies.Extraction != nullptr && dependencies.RoomTime != nullptr,
	          "ExterminationManager: missing dependencies");
	services = std::move(dependencies);
	initialized = true;
}

void ExterminationManager::Deinitialize()
{
	countdownRunning = false;
	initialized = false;
}

void ExterminationManager::SetWarning(IBigWarningWidget* widget,
                                      const TavrikLib::Localization::ILocalization* localization)
{
	services.Warning = widget;
	services.Localization = localization;
}

void ExterminationManager::StartCountdown(double time)
{
	SetTriggerTime(time);
	countdownRunning = true;
}

void ExterminationManager::SetTriggerTime(double time)
{
	triggerTime = time;
	// Subtracts in double and narrows only the difference, since a float would lose fractions of a
	// second on a large room time.
	trueTimer = static_cast<float>(time - services.RoomTime());
}

void ExterminationManager::SetDelay(float seconds)
{
	delayTimer = seconds;
	trueTimer = GetTimeLeftToTrigger();
	countdownTimer = delayTimer + trueTimer;
}

float ExterminationManager::GetTimeLeftToTrigger() const
{
	return static_cast<float>(std::max(0.0, triggerTime - services.RoomTime()));
}

bool ExterminationManager::Counting() const
{
	// Before the first Update the countdown timer may still hold its huge starting value, which
	// counts as time left. Once hasFired is set, starting the countdown again has no effect.
	return initialized && !hasFired && countdownRunning && countdownTimer > 0.0f;
}

void ExterminationManager::Update()
{
	if (Counting())
	{
		// Read from the clock each frame rather than reduced by the frame time, so slow frames do
		// not add up to an error.
		trueTimer = std::max(0.0f, static_cast<float>(triggerTime - services.RoomTime()));
		// The delay runs down only after the trigger time has passed. With SetDelay(5) and 20
		// seconds to the trigger the countdown shows 25, reaches 5 at the trigger and then falls
		// with game time.
		if (trueTimer <= 0.0f)
		{
			delayTimer = std::max(0.0f, delayTimer - platform::core::Time::DeltaTime());
		}
		countdownTimer = trueTimer + delayTimer;
		if (countdownTimer <= 0.0f)
		{
			// Cleared before the kill, so Counting is already false while it runs; hasFired is set
			// before onFired, so listeners that ask HasFired get true.
			countdownRunning = false;
			Exterminate();
			hasFired = true;
			onFired.Raise();
		}
	}
	// Outside the Counting block, so an explosion effect that is still running at zero plays to
	// its end.
	if (effect != Effect::None)
	{
		ApplyEffect(platform::core::Time::DeltaTime());
	}
}

void ExterminationManager::Exterminate()
{
	// Only the harm is skipped: Update still marks a fake extermination as fired and raises
	// onFired.
	if (isFake)
	{
		return;
	}
	// Must run before the damage loop, which recognises the rescued units by isExtracted. The
	// false argument ignores capture progress, so a lone hero at 0.1 still gets out.
	services.Extraction->ProcessAllZonesExtractions(true, false);
	// A copy, so the loop stays valid if the damage makes the manager's own list change.
	const std::vector<Unit*> units = services.Units->Units();
	for (Unit* unit : units)
	{
		// An extracted unit is on its way out, not a victim.
		if (!unit->IsMine() || unit->isExtracted || unit->Vitality() == nullptr)
		{
			continue;
		}
		services.Vitality->TryCastDamage({unit->Vitality(), nullptr, std::numeric_limits<int32_t>::max(), true, 100,
		                                  DamageSourceType::Extermination});
	}
}

void ExterminationManager::LateUpdate()
{
	if (!Counting())
	{
		return;
	}
	TryNotifySpan(warningSettings, reachedWarningSpan, onWarning);
	TryNotifySpan(dangerSettings, reachedDangerSpan, onDanger);
	if (isFake)
	{
		TryNotifySpan(cancelSettings, reachedCancelSpan, onCancel);
	}
	else
	{
		TryNotifySpan(fatalSettings, reachedFatalSpan, onFatal);
	}
	if (!reachedSound && countdownTimer <= CountdownSoundTime)
	{
		reachedSound = true;
		PlaySound(CountdownSound);
	}
	if (!reachedRambleSound && countdownTimer <= RambleSoundTime)
	{
		reachedRambleSound = true;
		PlaySound(RambleSound);
	}
	// The explosion is tested first and takes over from a running prepare effect. If the countdown
	// jumps straight below this threshold, prepare is never started. A threshold of 0 starts
	// nothing, because Counting requires a value above 0.
	if (countdownTimer < startTimeLeft_Explosion)
	{
		if (!explosionStarted)
		{
			explosionStarted = true;
			StartEffect(isFake ? Effect::CancelExplosion : Effect::Explosion);
		}
	}
	else if (countdownTimer < startTimeLeft_Prepare && !prepareStarted)
	{
		prepareStarted = true;
		StartEffect(Effect::Prepare);
	}
}

void ExterminationManager::TryNotifySpan(const NotificationSettings& settings, bool& reached, Event<>& event)
{
	// Open below and closed above, so neighbouring spans do not overlap: at exactly 5, the span 0
	// to 5 matches and 5 to 10 does not.
	if (!(static_cast<float>(settings.span.x) < countdownTimer && countdownTimer <= static_cast<float>(settings.span.y)))
	{
		return;
	}
	if (!reached)
	{
		reached = true;
		if (services.Warning != nullptr)
		{
			// The stay lasts until the span's lower end. Entering the span 5 to 10 at 9.8 gives
			// 4.8 seconds, or 4.3 when an exit animation of 0.5 seconds has to fit in as well.
			float stay = countdownTimer - static_cast<float>(settings.span.x);
			if (settings.playOut)
			{
				stay -= services.Warning->ExitDuration();
			}
			services.Warning->Play(settings, stay);
		}
		event.Raise();
	}
	if (services.Warning != nullptr)
	{
		// Drops the fraction, so 9.8 is shown as 9. The text is set on every frame within the
		// span, not just on the first.
		const int32_t seconds = static_cast<int32_t>(countdownTimer);
		services.Warning->SetText(services.Localization != nullptr
		                              ? services.Localization->FormatWith(settings.textKey, seconds)
		                              : settings.textKey);
	}
}

void ExterminationManager::StartEffect(Effect next)
{
	effect = next;
	effectTimer = 0.0f;
	// Snapshot of the values reached so far, so that the cancel effect scales down from the
	// current shake and exposure instead of jumping.
	cancelFrom = effectValues;
}

void ExterminationManager::ApplyEffect(float deltaTime)
{
	const float duration = effect == Effect::Prepare     ? duration_Prepare
	                       : effect == Effect::Explosion ? duration_Explosion
	                                                     : duration_CancelExplosion;
	// Tested before the timer advances, so the frame that passes the end is still applied. With a
	// duration of 1 and frames of 0.4, t is 0.4, 0.8 and 1.2, and the next frame ends the effect.
	if (effectTimer >= duration)
	{
		effect = Effect::None;
		return;
	}
	effectTimer += deltaTime;
	const float t = duration > 0.0f ? effectTimer / duration : 1.0f;
	switch (effect)
	{
	case Effect::Prepare:
		effectValues.shakeAmplitude = camShakeAmplitudeCurve_Prepare.Evaluate(t) * cameShakeMaxAmplitude_Prepare;
		effectValues.shakeFrequency = cameraShakeFrequencyCurve_Prepare.Evaluate(t) * camShakeMaxFrequency_Prepare;
		// The clamped curve blends between the two limits: with -1 and 3, a curve value of 0.5
		// gives an exposure of 1.
		effectValues.postExposure =
			postExposureMin_Prepare +
			Mathf::Clamp01(postExposureCurve_Prepare.Evaluate(t)) * (postExposureMax_Prepare - postExposureMin_Prepare);
		break;
	case Effect::Explosion:
		effectValues.shakeAmplitude = camShakeAmplitudeCurve_Explosion.Evaluate(t) * cameShakeMaxAmplitude_Explosion;
		effectValues.shakeFrequency = cameraShakeFrequencyCurve_Explosion.Evaluate(t) * camShakeMaxFrequency_Explosion;
		effectValues.postExposure = postExposureMin_Explosion + Mathf::Clamp01(postExposureCurve_Explosion.Evaluate(t)) *
		                                                            (postExposureMax_Explosion - postExposureMin_Explosion);
		effectValues.faderAlpha = Mathf::Clamp01(fader_Explosion.Evaluate(t));
		break;
	case Effect::CancelExplosion:
		effectValues.shakeAmplitude = camShakeAmplitudeCurve_CancelExplosion.Evaluate(t) * cancelFrom.shakeAmplitude;
		effectValues.shakeFrequency = cameraShakeFrequencyCurve_CancelExplosion.Evaluate(t) * cancelFrom.shakeFrequency;
		effectValues.postExposure = Mathf::Clamp01(postExposureCurve_CancelExplosion.Evaluate(t)) * cancelFrom.postExposure;
		break;
	case Effect::None:
		return;
	}
	onEffectApplied.Raise(effectValues);
}

} // namespace Zarnok
