/*
 * Drives a ring of discs from the weapon host's reload events: start empties and shows it, updates
 * set the fill, and completion or abort starts a blink that ends by hiding it. At most one blink
 * runs at a time, held in blinkCr; a new reload or a new blink stops it first, so two routines
 * never colour the discs at once.
 */
#include "match/combat/control/ReloadingWidget.h"

#include "match/combat/IPlayerWeaponHost.h"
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

// These indices must match the order in which CreateUnder puts the discs into fgRenderers.
constexpr std::size_t BorderDisc = 0;
constexpr std::size_t FillDisc = 1;
constexpr float BarRadius = 0.9f;

platform::render::Disc& AddArc(platform::core::SceneObject& parent, const char* name, float thickness, Color color)
{
	platform::render::Disc& disc =
		platform::core::SceneObject::Create(name, &parent).AddComponent<platform::render::Disc>();
	disc.SetType(platform::render::DiscType::Arc);
	disc.SetRadius(BarRadius);
	disc.SetThickness(thickness);
	disc.SetAngleStart(90.0f);
	disc.SetColor(color);
	// Both colours start out equal. Later SetBorder changes only the main colour and SetFill only
	// the outer one.
	disc.SetColorOuter(color);
	return disc;
}

} // namespace

ReloadingWidget& ReloadingWidget::CreateUnder(platform::core::SceneObject& hero)
{
	platform::core::SceneObject& object = platform::core::SceneObject::Create("ReloadingWidget", &hero);
	object.GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
	// Kept inactive while it is built. On an active object, adding the component would run
	// OnEnable at once, and its assertion on barRenderer would fail.
	object.SetActive(false);
	// The discs' plane lies on the ground.
	platform::core::SceneObject& bars = platform::core::SceneObject::Create("Bar", &object);
	bars.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
	RadialBarRenderer& bar = bars.AddComponent<RadialBarRenderer>();
	bar.clockwise = true;
	bar.bgRenderers = {&AddArc(bars, "Background", 0.12f, Color(0.2f, 0.2f, 0.2f, 0.6f))};
	bar.fgRenderers = {&AddArc(bars, "Border", 0.04f, Color::White()), &AddArc(bars, "Fill", 0.12f, Color::White())};
	ReloadingWidget& widget = object.AddComponent<ReloadingWidget>();
	widget.barRenderer = &bar;
	widget.reloadingBorderColor = Color::White();
	widget.reloadingFillColor = Color(0.3f, 0.6f, 1.0f, 1.0f);
	widget.completeFillStartColor = Color::White();
	widget.completeBorderColor = Color(0.3f, 1.0f, 0.4f, 1.0f);
	widget.completeFillColor = Color(0.3f, 1.0f, 0.4f, 1.0f);
	// With the 0.3 below, a completion blink lasts about 0.4 seconds; an abort uses the same
	// times.
	widget.completeAnimationInTime = 0.1f;
	widget.completeAnimationOutTime = 0.3f;
	widget.abortFillStartColor = Color::White();
	widget.abortBorderColor = Color(1.0f, 0.25f, 0.2f, 1.0f);
	widget.abortFillColor = Color(1.0f, 0.25f, 0.2f, 1.0f);
	widget.abortAnimationInTime = 0.1f;
	widget.abortAnimationOutTime = 0.3f;
	// Runs OnEnable, now that the bar and the colours are in place.
	object.SetActive(true);
	return widget;
}

void ReloadingWidget::OnEnable()
{
	// Disabling does not detach the handlers, so a second enabling has to drop the old ones first,
	// or each event would arrive twice.
	Unsubscribe();
	weaponController = Object().GetComponentInParent<IPlayerWeaponHost>();
	platform::core::AssertNotNull(weaponController, "Missing component of type 'UnitWeaponController'!");
	platform::core::AssertNotNull(barRenderer, "ReloadingWidget has no bar renderer");
	vitality = Object().GetComponentInParent<VitalityComponent>();

	reloadStartHandler = weaponController->ReloadStartEvent().AddCallable([this](Weapon& w) { OnReloadStart(w); });
	reloadUpdateHandler =
		weaponController->ReloadUpdateEvent().AddCallable([this](Weapon& w, float p) { OnReloadUpdate(w, p); });
	reloadCompleteHandler =
		weaponController->ReloadCompleteEvent().AddCallable([this](Weapon& w) { OnReloadComplete(w); });
	reloadAbortedHandler =
		weaponController->ReloadAbortedEvent().AddCallable([this](Weapon& w) { OnReloadAborted(w); });
	if (vitality != nullptr)
	{
		diedHandler = vitality->OnDied_Validated.AddCallable([this](const DamageInfoValidated& i) { OnDied(i); });
	}

	// A widget enabled in the middle of a reload has missed the start event, so its visibility is
	// taken from the weapon. The fill follows with the next update event.
	const Weapon* weapon = weaponController->CurrentWeapon();
	const bool reloading = weapon != nullptr && weapon->Reloading();
	reloading ? barRenderer->EnableRender() : barRenderer->DisableRender();
	platform::core::Log::Named("ReloadingWidget")
		.Debug(std::string("Weapon is reloading: ") + (reloading ? "True" : "False"));
}

void ReloadingWidget::OnDestroy()
{
	Unsubscribe();
}

// May be called repeatedly: each pointer is cleared once its handlers are removed, so null means
// not subscribed.
void ReloadingWidget::Unsubscribe()
{
	if (weaponController != nullptr)
	{
		weaponController->ReloadStartEvent().Remove(reloadStartHandler);
		weaponController->ReloadUpdateEvent().Remove(reloadUpdateHandler);
		weaponController->ReloadCompleteEvent().Remove(reloadCompleteHandler);
		weaponController->ReloadAbortedEvent().Remove(reloadAbortedHandler);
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
	// Done in LateUpdate to override any turn the hero made in this frame's Update, which this
	// child object inherits. The bars stay flat through their own local rotation.
	Object().GetTransform().SetRotation(platform::math::Quaternion::Identity());
}

void ReloadingWidget::OnReloadStart(Weapon&)
{
	// A blink left from the previous reload would otherwise go on fading and finally hide the new
	// bar.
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
	// Fills the ring so that the abort colours cover all of it, wherever the reload stopped: one
	// broken off at 0.4 jumps to 1.
	barRenderer->FillImmediate(1.0f);
	StartBlink(abortFillStartColor, abortFillColor, abortBorderColor, abortAnimationInTime, abortAnimationOutTime);
}

void ReloadingWidget::OnDied(const DamageInfoValidated&)
{
	// A blink still running is left to finish; it only recolours the hidden discs and ends with
	// the same call.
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

// Sets the border at once, moves the fill from its start to its target colour, then fades both
// out. The colours are passed by value because a coroutine outlives the call that starts it, and
// references could dangle.
platform::core::Routine ReloadingWidget::AnimateBlink(Color fillStartColor, Color fillTargetColor,
                                                      Color borderTargetColor, float inTime, float outTime)
{
	SetBorder(borderTargetColor);
	float timer = 0.0f;
	while (timer < inTime)
	{
		timer += platform::core::Time::DeltaTime();
		// The clamp stops the last frame from overshooting. With inTime 0.1 and frames of 0.04,
		// the factor runs 0.4, 0.8, then 1 instead of 1.2. A zero inTime skips the loop and with
		// it the division.
		SetFill(fillStartColor + (fillTargetColor - fillStartColor) * Mathf::Clamp01(timer / inTime));
		co_await platform::core::WaitFrame{};
	}
	timer = 0.0f;
	// Read back from the discs so that the fade begins at the colours actually shown.
	const Color borderStart = Border();
	const Color fillStart = Fill();
	while (timer < outTime)
	{
		timer += platform::core::Time::DeltaTime();
		// With outTime 0.3, k is 0.5 after 0.15 seconds and both colours are halved; the last pass
		// has k at 1 and scales them to zero.
		const float k = Mathf::Clamp01(timer / outTime);
		SetBorder(borderStart * (1.0f - k));
		SetFill(fillStart * (1.0f - k));
		co_await platform::core::WaitFrame{};
	}
	barRenderer->DisableRender();
	// Makes IsBlinking false and keeps StopBlink from stopping a routine that has already ended.
	blinkCr = {};
}

void ReloadingWidget::SetBorder(Color color)
{
	barRenderer->fgRenderers.at(BorderDisc)->SetColor(color);
}

void ReloadingWidget::SetFill(Color color)
{
	// Writes the outer colour, the same one Fill reads back for the fade. The border pair uses the
	// main colour instead.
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
