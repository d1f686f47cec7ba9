#pragma once

#include "libs/utils/Event.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2Int.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{

class ExtractionManager;
class UnitsManager;
class VitalityManager;

/// One stage of the countdown's announcement.
struct NotificationSettings
{
	/// The stage covers countdown values above x and at most y (seconds).
	platform::math::Vector2Int span;
	/// Formatted with the whole seconds left.
	std::string textKey;
	platform::math::Color color = platform::math::Color::White();
	float fontSize = 0.0f;
	float scalePeriod = 0.0f;
	float maxScale = 1.0f;
	bool playIn = false;
	bool resetColor = false;
	bool playOut = false;
};

/// The big warning widget of the match notifications overlay, as the countdown drives it.
class IBigWarningWidget
{
public:
	virtual ~IBigWarningWidget() = default;
	/// Seconds the widget's exit animation takes.
	virtual float ExitDuration() const = 0;
	/// Takes the stage's look and plays, staying stayDuration seconds.
	virtual void Play(const NotificationSettings& settings, float stayDuration) = 0;
	virtual void SetText(const std::string& text) = 0;
};

/// What the countdown's effects set each frame: the match camera's shake, the gameplay volume's exposure and the
/// screen fader's alpha.
struct ExterminationEffectValues
{
	float shakeAmplitude = 0.0f;
	float shakeFrequency = 0.0f;
	float postExposure = 0.0f;
	float faderAlpha = 0.0f;
};

/// The end of every raid: a countdown on the room's clock, so that all clients reach zero together, announced in
/// three stages on the big warning widget, with two warning sounds and a shake-and-exposure effect before and at
/// the explosion. At zero it extracts whoever of this client's heroes and bots stands alone in an extraction zone
/// and kills every other unit this client owns; a fake one (the tutorial) announces, plays the cancel effect and
/// harms nobody. Each announcement, sound and effect happens at most once. Main thread only.
class ExterminationManager final : public platform::core::Component
{
public:
	enum class Effect
	{
		None,
		Prepare,
		Explosion,
		CancelExplosion,
	};

	/// What the manager works with; every reference must outlive its Deinitialize.
	struct Dependencies
	{
		UnitsManager* Units = nullptr;
		VitalityManager* Vitality = nullptr;
		ExtractionManager* Extraction = nullptr;
		/// Seconds on the room's synchronised clock (RoomClient::RoomTime).
		std::function<double()> RoomTime;
		/// Texts of the stages; none: the keys are shown.
		const TavrikLib::Localization::ILocalization* Localization = nullptr;
		/// The overlay's widget; none: the stages are only raised as events.
		IBigWarningWidget* Warning = nullptr;
	};

	static constexpr const char* CountdownSound = "ui_raid_time_countdown";
	static constexpr const char* RambleSound = "ui_extermination_ramble";
	static constexpr float CountdownSoundTime = 10.5f;
	static constexpr float RambleSoundTime = 13.0f;

	NotificationSettings warningSettings;
	NotificationSettings dangerSettings;
	NotificationSettings fatalSettings;
	/// Replaces fatalSettings when the extermination is fake.
	NotificationSettings cancelSettings;

	float startTimeLeft_Prepare = 0.0f;
	float duration_Prepare = 1.0f;
	platform::core::AnimationCurve camShakeAmplitudeCurve_Prepare;
	float cameShakeMaxAmplitude_Prepare = 0.0f;
	platform::core::AnimationCurve cameraShakeFrequencyCurve_Prepare;
	float camShakeMaxFrequency_Prepare = 0.0f;
	platform::core::AnimationCurve postExposureCurve_Prepare;
	float postExposureMin_Prepare = 0.0f;
	float postExposureMax_Prepare = 0.0f;

	float startTimeLeft_Explosion = 0.0f;
	float duration_Explosion = 1.0f;
	platform::core::AnimationCurve camShakeAmplitudeCurve_Explosion;
	float cameShakeMaxAmplitude_Explosion = 0.0f;
	platform::core::AnimationCurve cameraShakeFrequencyCurve_Explosion;
	float camShakeMaxFrequency_Explosion = 0.0f;
	platform::core::AnimationCurve postExposureCurve_Explosion;
	float postExposureMin_Explosion = 0.0f;
	float postExposureMax_Explosion = 0.0f;
	platform::core::AnimationCurve fader_Explosion;

	float duration_CancelExplosion = 1.0f;
	platform::core::AnimationCurve camShakeAmplitudeCurve_CancelExplosion;
	platform::core::AnimationCurve cameraShakeFrequencyCurve_CancelExplosion;
	platform::core::AnimationCurve postExposureCurve_CancelExplosion;

	/// The extermination only pretends.
	bool isFake = false;

	/// Takes the dependencies. Asserts that the units, vitality and extraction managers and the clock are set.
	void Initialize(Dependencies dependencies);
	/// Stops the countdown; nothing runs any more. A second call does nothing.
	void Deinitialize();
	/// Announces the stages from now on on widget with the texts of localization (the raid's overlay, made once the
	/// managers stand); nullptr widget: the stages are only raised as events. Both must outlive the next call.
	void SetWarning(IBigWarningWidget* widget, const TavrikLib::Localization::ILocalization* localization);

	/// Starts the countdown towards time (seconds on the room clock).
	void StartCountdown(double time);
	/// The trigger time; the countdown reads the time left to it plus the delay.
	void SetTriggerTime(double time);
	/// Extra seconds of game time after the trigger time (the tutorial).
	void SetDelay(float seconds);
	/// max(0, trigger time - room time now).
	float GetTimeLeftToTrigger() const;

	/// The value shown and tested.
	float CountdownTimer() const { return countdownTimer; }
	bool CountdownRunning() const { return countdownRunning; }
	bool HasFired() const { return hasFired; }
	bool ReachedWarningSpan() const { return reachedWarningSpan; }
	bool ReachedDangerSpan() const { return reachedDangerSpan; }
	Effect RunningEffect() const { return effect; }
	const ExterminationEffectValues& EffectValues() const { return effectValues; }

	Event<> onFired;
	Event<> onWarning;
	Event<> onDanger;
	Event<> onFatal;
	Event<> onCancel;
	/// Raised each frame an effect runs, with the values it set.
	Event<const ExterminationEffectValues&> onEffectApplied;

protected:
	void Update() override;
	void LateUpdate() override;

private:
	bool Counting() const;
	void Exterminate();
	void TryNotifySpan(const NotificationSettings& settings, bool& reached, Event<>& event);
	void StartEffect(Effect next);
	void ApplyEffect(float deltaTime);

	Dependencies services;
	bool initialized = false;
	double triggerTime = std::numeric_limits<double>::max();
	float delayTimer = -1.0f;
	float trueTimer = -1.0f;
	float countdownTimer = std::numeric_limits<float>::max();
	bool countdownRunning = false;
	bool hasFired = false;
	bool reachedWarningSpan = false;
	bool reachedDangerSpan = false;
	bool reachedFatalSpan = false;
	bool reachedCancelSpan = false;
	bool reachedSound = false;
	bool reachedRambleSound = false;
	bool prepareStarted = false;
	bool explosionStarted = false;
	Effect effect = Effect::None;
	float effectTimer = 0.0f;
	ExterminationEffectValues effectValues;
	/// The values the cancel effect starts from.
	ExterminationEffectValues cancelFrom;
};

} // namespace Zarnok
