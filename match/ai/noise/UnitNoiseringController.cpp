/*
 * Draws a unit's footstep range as a ring with a pulse growing inside it. Awake creates both
 * discs, Bind picks the noise controller to follow and subscribes to the unit's death, and
 * LateUpdate feeds the current range to Advance, which moves the ring and the pulse. The discs
 * must exist before Advance or the death handler runs, as neither checks them for null.
 */
#include "match/ai/noise/UnitNoiseringController.h"

#include "match/ai/noise/UnitNoiseController.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Disc.h"

#include <algorithm>

namespace Zarnok
{

namespace
{

constexpr float RingHeight = 0.05f;
constexpr float FrameThickness = 0.08f;
constexpr platform::math::Color FrameColor{1.0f, 1.0f, 1.0f, 0.8f};
constexpr platform::math::Color WaveColor{1.0f, 1.0f, 1.0f, 0.35f};

platform::render::Disc& MakeDisc(platform::core::SceneObject& parent, const char* name)
{
	platform::core::SceneObject& object = platform::core::SceneObject::Create(name, &parent);
	object.GetTransform().SetLocalPosition({0.0f, RingHeight, 0.0f});
	// The quarter turn about x lays the disc flat on the ground.
	object.GetTransform().SetLocalRotation(platform::math::Quaternion::Euler(90.0f, 0.0f, 0.0f));
	platform::render::Disc& disc = object.AddComponent<platform::render::Disc>();
	// Radius 0 keeps the disc from showing a size before the first Advance.
	disc.SetRadius(0.0f);
	return disc;
}

} // namespace

void UnitNoiseringController::Awake()
{
	frameRenderer = &MakeDisc(Object(), "NoiseRingFrame");
	frameRenderer->SetType(platform::render::DiscType::Ring);
	frameRenderer->SetThickness(FrameThickness);
	frameRenderer->SetColor(FrameColor);
	waveRenderer = &MakeDisc(Object(), "NoiseRingWave");
	waveRenderer->SetColorMode(platform::render::DiscColorMode::Radial);
	// The pulse fades from a transparent centre to its coloured rim; Advance changes only the
	// rim's alpha.
	waveRenderer->SetColorInner({WaveColor.r, WaveColor.g, WaveColor.b, 0.0f});
	waveRenderer->SetColorOuter(WaveColor);
	baseAlpha = WaveColor.a;
}

void UnitNoiseringController::Bind(Unit& unit)
{
	// Drops the subscription to the previous unit first, so that its death cannot stop a ring that
	// now follows another.
	Unsubscribe();
	UnitNoiseController* controller = unit.GetComponent<UnitNoiseController>();
	if (controller == nullptr)
	{
		platform::core::Log::Error("UnitNoiseringController: unit " + unit.Object().Name() +
		                           " has no UnitNoiseController");
	}
	// May be null after the error above: the ring then stands still, yet the death subscription is
	// still made.
	noiseController = controller;
	if (VitalityComponent* health = unit.Vitality())
	{
		vitality = health;
		diedHandler = health->OnDied_Validated.AddCallable([this](const DamageInfoValidated& info) { OnUnitDied(info); });
	}
}

void UnitNoiseringController::Unbind(Unit& /*unit*/)
{
	noiseController = nullptr;
	Unsubscribe();
}

void UnitNoiseringController::Unsubscribe()
{
	if (VitalityComponent* health = vitality.Get())
	{
		health->OnDied_Validated.Remove(diedHandler);
	}
	vitality = nullptr;
	diedHandler = {};
}

void UnitNoiseringController::OnDestroy()
{
	Unsubscribe();
}

void UnitNoiseringController::LateUpdate()
{
	if (const UnitNoiseController* controller = noiseController.Get())
	{
		Advance(controller->GetNoiseRange(), platform::core::Time::DeltaTime());
	}
}

void UnitNoiseringController::Advance(float target, float deltaTime)
{
	// Closes a share of the gap per frame: at damping 10 and 0.016 s that is 0.16, so a range of 0
	// with target 30 becomes 4.8. The clamp makes a long frame land on the target instead of
	// overshooting.
	noiseRange += (target - noiseRange) * std::clamp(deltaTime * noiseRangeDamping, 0.0f, 1.0f);
	const float rangeMin = noiseRangeSpan.x;
	const float rangeMax = noiseRangeSpan.y;
	// An empty span would divide by zero and counts as the slowest pulse. With the span 1 to 100,
	// a range of 50.5 gives 0.5 and, with rates 0.1 to 3, 1.55 pulses per second.
	const float a = rangeMin == rangeMax ? 0.0f : std::clamp((noiseRange - rangeMin) / (rangeMax - rangeMin), 0.0f, 1.0f);
	waveRate = waveRateSpan.x + a * (waveRateSpan.y - waveRateSpan.x);
	waveProgress += deltaTime * waveRate;
	if (waveProgress >= 1.0f)
	{
		// The excess is dropped, so each pulse starts again from the centre.
		waveProgress = 0.0f;
	}
	frameRenderer->SetRadius(noiseRange);
	waveRenderer->SetRadius(waveProgress * noiseRange);
	platform::math::Color outer = waveRenderer->ColorOuter();
	// Scaled from the stored base alpha, not the current one, so the fading does not accumulate:
	// 0.35 becomes 0.175 halfway.
	outer.a = baseAlpha * (1.0f - waveProgress);
	waveRenderer->SetColorOuter(outer);
}

void UnitNoiseringController::OnUnitDied(const DamageInfoValidated& /*info*/)
{
	// Disabling stops the updates but not the drawing, so the discs are deactivated separately.
	SetEnabled(false);
	frameRenderer->Object().SetActive(false);
	waveRenderer->Object().SetActive(false);
	Unsubscribe();
}

} // namespace Zarnok
