/*
 * Draws a container's sensing ring and inspection bar from the events of the Lootable it is
 * attached to. Attach builds the discs once, subscribes, and then replays the current progress,
 * state and sensing through the same handlers. Those handlers set targets and phases, while Update
 * moves the ring's alpha and the completion colours toward them frame by frame. Detach undoes the
 * subscriptions and stops the sound, and runs again when the component is destroyed because the
 * handlers capture this.
 */
#include "match/world/LootableIndicator.h"

#include "match/world/RadialBarRenderer.h"
#include "platform/audio/AudioSystem.h"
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

using platform::math::Color;

constexpr float BandWidth = 0.08f;

Color WithAlpha(Color color, float alpha)
{
	color.a = alpha;
	return color;
}

/// A flat band disc under parent: it lies on the ground whatever the container's rotation.
platform::render::Disc& FlatDisc(platform::core::SceneObject& parent, const char* name, platform::render::DiscType type,
                                 float radius, Color color)
{
	auto& disc = platform::core::SceneObject::Create(name, &parent).AddComponent<platform::render::Disc>();
	disc.SetType(type);
	disc.SetRadius(radius);
	disc.SetThickness(BandWidth);
	disc.SetAngleStart(0.0f);
	disc.SetColor(color);
	return disc;
}

} // namespace

void LootableIndicator::Attach(Lootable& container)
{
	// Dropping the previous container first keeps its events from driving this indicator. The
	// discs must exist before the handlers run, since SetFill and OnStateChanged use them without
	// a check.
	Detach();
	Build();
	lootable = &container;
	progressHandler =
		container.onLocalInspectionProgressChanged.AddCallable([this](float progress) { SetFill(progress); });
	stateHandler = container.onLocalInspectionStateChanged.AddCallable([this](Lootable::InspectionState state)
	                                                                   { OnStateChanged(state); });
	sensedHandler = container.onLocalSensedChanged.AddCallable([this](bool sensed) { OnSensedChanged(sensed); });
	SetFill(container.LocalInspectionProgress());
	OnStateChanged(container.LocalInspectionState());
	// The ring starts at its target instead of fading in, and the update with a zero delta just
	// writes that colour to the disc.
	frameTarget = container.LocalSensed() ? frameColor.a : 0.0f;
	frameAlpha = frameTarget;
	UpdateFrame(0.0f);
	// Flat on the ground, facing up, whatever the container's rotation.
	platform::core::Transform& discs = bar->GetTransform();
	// This rotation is applied once, at attach time, so the container should already have its
	// final rotation, as it does in CreateLootable.
	discs.SetRotation(platform::math::Quaternion::Euler(90.0f, 0.0f, 0.0f));
	frame->GetTransform().SetRotation(platform::math::Quaternion::Euler(90.0f, 0.0f, 0.0f));
}

void LootableIndicator::Detach()
{
	StopInspectionSound();
	// A container that has been destroyed took its events with it, so there is nothing left to
	// unsubscribe from.
	if (Lootable* container = lootable.Get())
	{
		container->onLocalInspectionProgressChanged.Remove(progressHandler);
		container->onLocalInspectionStateChanged.Remove(stateHandler);
		container->onLocalSensedChanged.Remove(sensedHandler);
	}
	lootable = nullptr;
}

void LootableIndicator::Build()
{
	// Discs are reused on later attachments, so changes to radius or height after the first build
	// have no effect on them.
	if (bar != nullptr)
	{
		return;
	}
	platform::core::SceneObject& frameObject = platform::core::SceneObject::Create("Frame", &Object());
	frameObject.GetTransform().SetLocalPosition({0.0f, height, 0.0f});
	// The offset of one and a half band widths leaves half a band between ring and bar: with the
	// defaults the radii are 0.87 and 0.75, and bands 0.08 wide leave a gap of 0.04 m.
	frame = &FlatDisc(frameObject, "Ring", platform::render::DiscType::Ring, radius + BandWidth * 1.5f,
	                  WithAlpha(frameColor, 0.0f));
	platform::core::SceneObject& barObject = platform::core::SceneObject::Create("Bar", &Object());
	// The bar lies slightly above the ring, at 0.06 m against 0.04 m by default, so the two are
	// not in the same plane.
	barObject.GetTransform().SetLocalPosition({0.0f, height * 1.5f, 0.0f});
	bar = &barObject.AddComponent<RadialBarRenderer>();
	barBack = &FlatDisc(barObject, "Back", platform::render::DiscType::Arc, radius, barBackColor);
	barFill = &FlatDisc(barObject, "Fill", platform::render::DiscType::Arc, radius, barFillColor);
	bar->bgRenderers.push_back(barBack);
	bar->fgRenderers.push_back(barFill);
	bar->clockwise = true;
	ShowBar(false);
}

Color LootableIndicator::FrameColor() const
{
	return frame != nullptr ? frame->Color() : WithAlpha(frameColor, 0.0f);
}

Color LootableIndicator::FillColor() const
{
	return barFill != nullptr ? barFill->Color() : barFillColor;
}

void LootableIndicator::ShowBar(bool shown)
{
	barShown = shown;
	if (shown)
	{
		bar->EnableRender();
	}
	else
	{
		bar->DisableRender();
	}
}

void LootableIndicator::SetFill(float value)
{
	fill = std::clamp(value, 0.0f, 1.0f);
	bar->FillImmediate(fill);
}

void LootableIndicator::OnStateChanged(Lootable::InspectionState state)
{
	// Any state change ends a running completion animation and restores the normal colours, which
	// that animation had overwritten.
	completion = Completion::None;
	barFill->SetColor(barFillColor);
	barBack->SetColor(barBackColor);
	if (state == Lootable::InspectionState::InProgress)
	{
		ShowBar(true);
		platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
		// Without an audio system the inspection is simply silent. A sound that is still playing
		// is kept rather than started a second time.
		if (audio != nullptr && !inspectionSound.IsPlaying())
		{
			inspectionSound = audio->Play2D(InspectionSoundId, 1.0f);
		}
		return;
	}
	StopInspectionSound();
	if (state == Lootable::InspectionState::Inspected && Object().ActiveInHierarchy())
	{
		ShowBar(true);
		// Finishing an inspection resets the timer first, which empties the bar through the
		// progress event, so it is filled again here for the flash.
		SetFill(1.0f);
		completion = Completion::FlashIn;
		completionTimer = 0.0f;
		completionBorderStart = barBack->Color();
		completionFillStart = barFill->Color();
	}
	else
	{
		ShowBar(false);
	}
}

void LootableIndicator::OnSensedChanged(bool sensed)
{
	frameTarget = sensed ? frameColor.a : 0.0f;
}

void LootableIndicator::Update()
{
	if (bar == nullptr)
	{
		return;
	}
	const float delta = platform::core::Time::DeltaTime();
	UpdateFrame(delta);
	UpdateCompletion(delta);
}

void LootableIndicator::UpdateFrame(float delta)
{
	// The step is scaled so that a full fade takes frameAnimationTime. With alpha 0.85 and 0.25 s,
	// a frame of 0.05 s moves it by 0.17, which makes five frames. A zero time gives a step of 1,
	// enough to arrive at once.
	const float step = frameAnimationTime > 0.0f ? delta * frameColor.a / frameAnimationTime : 1.0f;
	// The min and max stop the alpha at the target, so it does not overshoot and swing back.
	frameAlpha =
		frameAlpha < frameTarget ? std::min(frameTarget, frameAlpha + step) : std::max(frameTarget, frameAlpha - step);
	frame->SetColor(WithAlpha(frameColor, frameAlpha));
}

void LootableIndicator::UpdateCompletion(float delta)
{
	if (completion == Completion::None)
	{
		return;
	}
	completionTimer += delta;
	const bool flashing = completion == Completion::FlashIn;
	const float duration = flashing ? inspectionCompleteInTime : inspectionCompleteOutTime;
	// Halfway through the 0.45 s fade, at 0.225 s, t is 0.5. A phase without duration completes in
	// a single update.
	const float t = duration > 0.0f ? std::clamp(completionTimer / duration, 0.0f, 1.0f) : 1.0f;
	const Color border = flashing ? inspectionCompleteInBorderColor : Color(0.0f, 0.0f, 0.0f, 0.0f);
	const Color filled = flashing ? inspectionCompleteInFillColor : Color(0.0f, 0.0f, 0.0f, 0.0f);
	barBack->SetColor(Color::Lerp(completionBorderStart, border, t));
	barFill->SetColor(Color::Lerp(completionFillStart, filled, t));
	if (t < 1.0f)
	{
		return;
	}
	// The next phase starts from the colours just reached and from time zero, so the flash runs
	// into the fade without a jump.
	completionTimer = 0.0f;
	completionBorderStart = barBack->Color();
	completionFillStart = barFill->Color();
	if (flashing)
	{
		completion = Completion::FadeOut;
		return;
	}
	completion = Completion::None;
	ShowBar(false);
}

void LootableIndicator::StopInspectionSound()
{
	if (inspectionSound.IsPlaying())
	{
		// The sound fades by itself after the handle is dropped; an empty handle lets the next
		// inspection start its own sound straight away.
		inspectionSound.FadeOut(0.3f);
	}
	inspectionSound = {};
}

void LootableIndicator::OnDestroy()
{
	Detach();
}

} // namespace Zarnok
