#pragma once

#include "libs/utils/Event.h"
#include "platform/audio/SoundHandle.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::tween
{
class Tween;
}
namespace platform::ui
{
class Image;
}

namespace Zarnok
{
class PlayersManager;
class Unit;
class VitalityComponent;
struct DamageInfoLocal;
struct DamageInfoValidated;
struct HealInfoValidated;
} // namespace Zarnok

namespace Zarnok::UI
{

/// Where hits come from and when health is low: a hit on the local hero from a unit flashes the edge segment
/// facing that unit, and while the hero's health lies in a configured span a full-screen image blinks with the
/// looping low-health sound at the span's volume. Main thread only.
class DamageIndicationWidget final : public platform::core::Component
{
public:
	struct CommonConfig
	{
		/// Normalised health, both ends included.
		platform::math::Vector2 healthPercentageSpan{0.15f, 0.35f};
		float fromAlpha = 0.25f;
		float toAlpha = 0.45f;
		/// Blinks per second.
		float blinkRate = 1.0f;
		float soundVolume = 1.0f;
	};
	struct SegmentConfig
	{
		/// On the ground plane: x along world x, y along world z.
		platform::math::Vector2 axis;
		/// Degrees.
		float span = 30.0f;
		platform::core::Handle<platform::ui::Image> image;
	};

	/// Set in the template.
	platform::core::Handle<platform::ui::Image> commonImage;
	platform::core::AnimationCurve commonEase = platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
	std::vector<CommonConfig> commonConfigs;
	std::vector<SegmentConfig> segmentsConfigs;
	platform::tween::Ease segmentsInEase = platform::tween::Ease::InFlash;
	float segmentsInDuration = 0.15f;
	platform::tween::Ease segmentsOutEase = platform::tween::Ease::OutFlash;
	float segmentsOutDuration = 1.0f;

	void AssignUnit(Unit* unit);
	void UnassignUnit(Unit& unit);
	void UpdateCommonTween(const VitalityComponent& vitality);
	void UpdateSegmentTween(platform::math::Vector3 sourcePosition, platform::math::Vector3 targetPosition);
	void UpdateLowHPSound(const CommonConfig* config);
	void ClearCommonTween();
	void ClearSegmentTweens();
	/// The common tween, then every segment tween; the ones not running are empty.
	std::vector<std::shared_ptr<platform::tween::Tween>> Tweens() const;

	/// The span in force; nullptr for none.
	const CommonConfig* CurrentCommonConfig() const { return currentCommonConfig; }
	const platform::audio::SoundHandle& LowHpSound() const { return lowHpSoundResult; }

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnDamagedLocal(const DamageInfoLocal& info);
	void OnDamagedValidated(const DamageInfoValidated& info);
	void OnHealedValidated(const HealInfoValidated& info);
	void OnDiedValidated(const DamageInfoValidated& info);
	void Unsubscribe();

	platform::core::Handle<PlayersManager> players;
	platform::core::Handle<Unit> unit;
	std::shared_ptr<platform::tween::Tween> commonTween;
	const CommonConfig* currentCommonConfig = nullptr;
	std::map<std::size_t, std::shared_ptr<platform::tween::Tween>> segmentsTweens;
	platform::audio::SoundHandle lowHpSoundResult;

	Event<Unit*>::Handler assignedHandler;
	Event<const DamageInfoLocal&>::Handler damagedLocalHandler;
	Event<const DamageInfoValidated&>::Handler damagedHandler;
	Event<const HealInfoValidated&>::Handler healedHandler;
	Event<const DamageInfoValidated&>::Handler diedHandler;
};

} // namespace Zarnok::UI
