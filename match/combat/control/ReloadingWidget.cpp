#include "match/combat/control/ReloadingWidget.h"

#include "match/combat/control/IPlayerWeaponHost.h"
#include "match/combat/Weapon.h"
#include "match/world/RadialBarRenderer.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Disc.h"

#include <string>


namespace Zarnok
{

using platform::math::Color;
using platform::math::Mathf;

namespace
{
constexpr std::size_t BorderDisc = 0;
constexpr std::size_t FillDisc = 1;
} // namespace

void ReloadingWidget::OnEnable()
{
	Unsubscribe();
	weaponController = Object().GetComponentInParent<IPlayerWeaponHost>();
	platform::core::AssertNotNull(weaponController, "Missing component of type 'UnitWeaponController'!");
	platform::core::AssertNotNull(barRenderer, "ReloadingWidget has no bar renderer");
	vitality = Object().GetComponentInParent<VitalityComponent>();

	reloadStartHandler = weaponController->OnReloadStart().AddCallable([this](Weapon& w) { OnReloadStart(w); });
	reloadUpdateHandler =
		weaponController->OnReloadUpdate().AddCallable([this](Weapon& w, float p) { OnReloadUpdate(w, p); });
	reloadCompleteHandler =
		weaponController->OnReloadComplete().AddCallable([this](Weapon& w) { OnReloadComplete(w); });
	reloadAbortedHandler = weaponController->OnReloadAborted().AddCallable([this](Weapon& w) { OnReloadAborted(w); });
	if (vitality != nullptr)
	{
		diedHandler = vitality->OnDied_Validated.AddCallable([this](const DamageInfoValidated& i) { OnDied(i); });
	}

	const Weapon* weapon = weaponController->CurrentWeapon();
	const bool reloading = weapon != nullptr && weapon->Reloading();
	reloading ? barRenderer->EnableRender() : barRenderer->DisableRender();
	platform::core::Log::Named("ReloadingWidget").Debug(std::string("Weapon is reloading: ") + (reloading ? "True" : "False"));
}

void ReloadingWidget::OnDestroy()
{
	Unsubscribe();
}

void ReloadingWidget::Unsubscribe()
{
	if (weaponController != nullptr)
	{
		weaponController->OnReloadStart().Remove(reloadStartHandler);
		weaponController->OnReloadUpdate().Remove(reloadUpdateHandler);
		weaponController->OnReloadComplete().Remove(reloadCompleteHandler);
		weaponController->OnReloadAborted().Remove(reloadAbortedHandler);
		weaponController = nullptr;
	}
	if (vitality != nullptr)
	{
		vitality->OnDied_Validated.Remove(diedHandler);
		vitality = nullptr;
	}
}

void ReloadingWidget::LateUpdate()
{
	Object().GetTransform().SetRotation(platform::math::Quaternion::Identity());
}

void ReloadingWidget::OnReloadStart(Weapon&)
{
	StopBlink();
	SetBorder(reloadingBorderColor);
	SetFill(reloadingFillColor);
	barRenderer->FillImmediate(0.0f);
	barRenderer->EnableRender();
}

void ReloadingWidget::OnReloadUpdate(Weapon&, float progress)
{
	barRenderer->FillImmediate(progress);
}

void ReloadingWidget::OnReloadComplete(Weapon&)
{
	StartBlink(completeFillStartColor, completeFillColor, completeBorderColor, completeAnimationInTime,
	           completeAnimationOutTime);
}

void ReloadingWidget::OnReloadAborted(Weapon&)
{
	StopBlink();
	barRenderer->FillImmediate(1.0f);
	StartBlink(abortFillStartColor, abortFillColor, abortBorderColor, abortAnimationInTime, abortAnimationOutTime);
}

void ReloadingWidget::OnDied(const DamageInfoValidated&)
{
	barRenderer->DisableRender();
}

void ReloadingWidget::StartBlink(Color fillStart, Color fillTarget, Color borderTarget, float inTime, float outTime)
{
	StopBlink();
	blinkCr = StartRoutine(AnimateBlink(fillStart, fillTarget, borderTarget, inTime, outTime));
}

void ReloadingWidget::StopBlink()
{
	if (blinkCr.IsValid())
	{
		StopRoutine(blinkCr);
		blinkCr = {};
	}
}

platform::core::Routine ReloadingWidget::AnimateBlink(Color fillStartColor, Color fillTargetColor,
                                                      Color borderTargetColor, float inTime, float outTime)
{
	SetBorder(borderTargetColor);
	float timer = 0.0f;
	while (timer < inTime)
	{
		timer += platform::core::Time::DeltaTime();
		SetFill(fillStartColor + (fillTargetColor - fillStartColor) * Mathf::Clamp01(timer / inTime));
		co_await platform::core::WaitFrame{};
	}
	timer = 0.0f;
	const Color borderStart = Border();
	const Color fillStart = Fill();
	while (timer < outTime)
	{
		timer += platform::core::Time::DeltaTime();
		const float k = Mathf::Clamp01(timer / outTime);
		SetBorder(borderStart * (1.0f - k));
		SetFill(fillStart * (1.0f - k));
		co_await platform::core::WaitFrame{};
	}
	barRenderer->DisableRender();
	blinkCr = {};
}

void ReloadingWidget::SetBorder(Color color)
{
	barRenderer->fgRenderers.at(BorderDisc)->SetColor(color);
}

void ReloadingWidget::SetFill(Color color)
{
	barRenderer->fgRenderers.at(FillDisc)->SetColorOuter(color);
}

Color ReloadingWidget::Border() const
{
	return barRenderer->fgRenderers.at(BorderDisc)->Color();
}

Color ReloadingWidget::Fill() const
{
	return barRenderer->fgRenderers.at(FillDisc)->ColorOuter();
}

} // namespace Zarnok
