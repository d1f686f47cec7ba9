#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"

namespace platform::core
{
class SceneObject;
}

namespace Zarnok
{

class IPlayerWeaponHost;
class RadialBarRenderer;
class VitalityComponent;
class Weapon;
struct DamageInfoValidated;

/// A radial bar above the hero that fills while the weapon reloads, then blinks in the completion or the abort
/// colours and fades out. Follows the weapon host found among its parents (asserted when enabled) and hides on the
/// hero's validated death. Keeps its world orientation whatever the hero's facing. Main thread only.
class ReloadingWidget final : public platform::core::Component
{
public:
	/// A widget 0.1 above hero's feet: a grey ring with a thin border and a thick fill arc, white and blue while
	/// reloading, green on completion, red on abort. hero must carry the weapon host (or a parent of it).
	static ReloadingWidget& CreateUnder(platform::core::SceneObject& hero);

	/// Its first foreground disc is the border, the second the fill. Set on the object template.
	RadialBarRenderer* barRenderer = nullptr;
	platform::math::Color reloadingBorderColor;
	platform::math::Color reloadingFillColor;
	platform::math::Color completeFillStartColor;
	platform::math::Color completeBorderColor;
	platform::math::Color completeFillColor;
	float completeAnimationInTime = 0.0f;
	float completeAnimationOutTime = 0.0f;
	platform::math::Color abortFillStartColor;
	platform::math::Color abortBorderColor;
	platform::math::Color abortFillColor;
	float abortAnimationInTime = 0.0f;
	float abortAnimationOutTime = 0.0f;

	bool IsBlinking() const { return blinkCr.IsValid(); }

protected:
	void OnEnable() override;
	void OnDestroy() override;
	void LateUpdate() override;

private:
	void OnReloadStart(Weapon& weapon);
	void OnReloadUpdate(Weapon& weapon, float progress);
	void OnReloadComplete(Weapon& weapon);
	void OnReloadAborted(Weapon& weapon);
	void OnDied(const DamageInfoValidated& info);
	void StartBlink(platform::math::Color fillStart, platform::math::Color fillTarget,
	                platform::math::Color borderTarget, float inTime, float outTime);
	void StopBlink();
	platform::core::Routine AnimateBlink(platform::math::Color fillStartColor, platform::math::Color fillTargetColor,
	                                     platform::math::Color borderTargetColor, float inTime, float outTime);
	void Unsubscribe();
	void SetBorder(platform::math::Color color);
	void SetFill(platform::math::Color color);
	platform::math::Color Border() const;
	platform::math::Color Fill() const;

	IPlayerWeaponHost* weaponController = nullptr;
	VitalityComponent* vitality = nullptr;
	Event<Weapon&>::Handler reloadStartHandler;
	Event<Weapon&, float>::Handler reloadUpdateHandler;
	Event<Weapon&>::Handler reloadCompleteHandler;
	Event<Weapon&>::Handler reloadAbortedHandler;
	Event<const DamageInfoValidated&>::Handler diedHandler;
	platform::core::RoutineHandle blinkCr;
};

} // namespace Zarnok
