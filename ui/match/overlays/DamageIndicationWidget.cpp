/*
 * Turns the local hero's damage and heal events into screen effects. The widget takes the hero
 * from the players manager or waits for an assignment, then subscribes to the hero's vitality.
 * Local damage goes to UpdateSegmentTween, which picks a segment by the hit's direction; validated
 * damage and heals go to UpdateCommonTween, which picks a health span, replaces the blink when the
 * span changes and passes the span on to the low-health sound. Death drops the subscriptions, and
 * disabling fades out a sound that is still playing.
 */
#include "ui/match/overlays/DamageIndicationWidget.h"

#include "libs/utils/ui/GraphicExtensions.h"
#include "match/world/NetworkEntity.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityRecords.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Delegate.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/match/MatchSoundCues.h"

namespace Zarnok::UI
{

namespace
{

using platform::math::Vector2;
using platform::math::Vector3;
using platform::runtime::BindMethod;

constexpr float FadeOutSeconds = 0.15f;
constexpr float SoundFadeSeconds = 0.3f;

void SetAlpha(platform::ui::Image* image, float alpha)
{
	if (image != nullptr)
	{
		OlvernLib::Extensions::GraphicExtensions::SetAlpha(*image, alpha);
	}
}

/// image's alpha to alpha over seconds, eased.
template <class E>
std::shared_ptr<platform::tween::Tween> Fade(platform::ui::Image& image, float alpha, float seconds, E ease)
{
	std::shared_ptr<platform::tween::Tween> fade = platform::tween::DOFade(image, alpha, seconds);
	fade->SetEase(ease);
	return fade;
}

bool IsZero(Vector2 vector)
{
	return vector.Magnitude() <= 1e-5f;
}

void Kill(std::shared_ptr<platform::tween::Tween>& tween)
{
	if (tween)
	{
		tween->Kill(false);
		tween.reset();
	}
}

} // namespace

void DamageIndicationWidget::Awake()
{
	players = DependencyInjectionCore::ContainerHolder::Container().TryResolve<PlayersManager>().get();
}

void DamageIndicationWidget::OnEnable()
{
	ClearCommonTween();
	ClearSegmentTweens();
	PlayersManager* manager = players.Get();
	if (manager == nullptr)
	{
		return;
	}
	if (Unit* hero = manager->LocalControlledUnitReference().Value())
	{
		AssignUnit(hero);
		return;
	}
	assignedHandler = BindMethod<&DamageIndicationWidget::AssignUnit>(this);
	manager->LocalControlledUnitReference().onAssigned.Add(assignedHandler);
}

void DamageIndicationWidget::OnDisable()
{
	if (PlayersManager* manager = players.Get())
	{
		manager->LocalControlledUnitReference().onAssigned.Remove(assignedHandler);
	}
	if (Unit* hero = unit.Get())
	{
		UnassignUnit(*hero);
	}
	// After a death Unsubscribe has already cleared unit, so the branch above is skipped and a
	// sound that is still looping is faded here.
	if (lowHpSoundResult.IsPlaying())
	{
		lowHpSoundResult.FadeOut(SoundFadeSeconds);
	}
}

void DamageIndicationWidget::AssignUnit(Unit* hero)
{
	VitalityComponent* vitality = hero != nullptr ? hero->Vitality() : nullptr;
	if (vitality == nullptr)
	{
		return;
	}
	// The former hero's handlers go first, while unit still names that hero; otherwise both heroes
	// would drive the widget.
	Unsubscribe();
	unit = hero;
	damagedLocalHandler = BindMethod<&DamageIndicationWidget::OnDamagedLocal>(this);
	vitality->OnDamaged_Local.Add(damagedLocalHandler);
	damagedHandler = BindMethod<&DamageIndicationWidget::OnDamagedValidated>(this);
	vitality->OnDamaged_Validated.Add(damagedHandler);
	healedHandler = BindMethod<&DamageIndicationWidget::OnHealedValidated>(this);
	vitality->OnHealed_Validated.Add(healedHandler);
	diedHandler = BindMethod<&DamageIndicationWidget::OnDiedValidated>(this);
	vitality->OnDied_Validated.Add(diedHandler);
	// The new hero may already be hurt, so the blink is set now and not at the first event.
	UpdateCommonTween(*vitality);
}

void DamageIndicationWidget::UnassignUnit(Unit& /*hero*/)
{
	Unsubscribe();
	// Tweens returns copies of the pointers: Kill stops the shared tween but empties only the
	// copy, so the members are reset separately below.
	for (std::shared_ptr<platform::tween::Tween> tween : Tweens())
	{
		Kill(tween);
	}
	commonTween.reset();
	segmentsTweens.clear();
	UpdateLowHPSound(nullptr);
}

void DamageIndicationWidget::Unsubscribe()
{
	Unit* hero = unit.Get();
	VitalityComponent* vitality = hero != nullptr ? hero->Vitality() : nullptr;
	if (vitality != nullptr)
	{
		vitality->OnDamaged_Local.Remove(damagedLocalHandler);
		vitality->OnDamaged_Validated.Remove(damagedHandler);
		vitality->OnHealed_Validated.Remove(healedHandler);
		vitality->OnDied_Validated.Remove(diedHandler);
	}
	unit = nullptr;
}

void DamageIndicationWidget::OnDamagedLocal(const DamageInfoLocal& info)
{
	const Unit* hero = unit.Get();
	if (info.Source != nullptr && hero != nullptr)
	{
		UpdateSegmentTween(info.Source->GetTransform().Position(), hero->GetTransform().Position());
	}
}

void DamageIndicationWidget::OnDamagedValidated(const DamageInfoValidated& info)
{
	if (info.Source != nullptr && info.Target != nullptr)
	{
		UpdateCommonTween(*info.Target);
	}
}

void DamageIndicationWidget::OnHealedValidated(const HealInfoValidated& info)
{
	if (info.Target != nullptr)
	{
		UpdateCommonTween(*info.Target);
	}
}

void DamageIndicationWidget::OnDiedValidated(const DamageInfoValidated& /*info*/)
{
	// The blink keeps its last state until the widget is disabled.
	Unsubscribe();
}

void DamageIndicationWidget::UpdateSegmentTween(Vector3 sourcePosition, Vector3 targetPosition)
{
	// Height is dropped, leaving the ground direction from the hero to the source. A source at (1,
	// 5, 3) and a hero at the origin give (1, 3), about 18 degrees off an axis of (0, 1) and so
	// within a span of 30.
	Vector2 direction{sourcePosition.x - targetPosition.x, sourcePosition.z - targetPosition.z};
	direction = IsZero(direction) ? Vector2::Zero() : direction.Normalized();
	for (std::size_t index = 0; index < segmentsConfigs.size(); ++index)
	{
		const SegmentConfig& segment = segmentsConfigs[index];
		const bool zero = IsZero(direction) || IsZero(segment.axis);
		// A zero direction or axis counts as an angle of 0, so a hit from straight above goes to
		// the first segment whose span is not negative.
		if ((zero ? 0.0f : Vector2::Angle(segment.axis, direction)) > segment.span)
		{
			continue;
		}
		std::shared_ptr<platform::tween::Tween>& running = segmentsTweens[index];
		// A new hit restarts the segment's flash instead of running two fades on one image.
		Kill(running);
		platform::ui::Image* image = segment.image.Get();
		if (image == nullptr)
		{
			return;
		}
		std::shared_ptr<platform::tween::Sequence> flash = platform::tween::TweenSystem::Require().NewSequence();
		flash->Append(Fade(*image, 1.0f, segmentsInDuration, segmentsInEase));
		flash->Append(Fade(*image, 0.0f, segmentsOutDuration, segmentsOutEase));
		running = flash;
		// Segments are tried in config order and the first match ends the search, so a hit flashes
		// at most one even where spans overlap.
		return;
	}
}

void DamageIndicationWidget::UpdateCommonTween(const VitalityComponent& vitality)
{
	const float health = vitality.NormalizedHealth();
	const CommonConfig* config = nullptr;
	for (const CommonConfig& candidate : commonConfigs)
	{
		if (health >= candidate.healthPercentageSpan.x && health <= candidate.healthPercentageSpan.y)
		{
			config = &candidate;
			break;
		}
	}
	// Spans are compared by address: health falling from 0.3 to 0.2 within the default span leaves
	// the blink running undisturbed. The pointer refers into commonConfigs, which must not be
	// resized or replaced while a span is in force.
	if (config == currentCommonConfig)
	{
		return;
	}
	Kill(commonTween);
	if (platform::ui::Image* image = commonImage.Get())
	{
		if (config != nullptr)
		{
			SetAlpha(image, config->fromAlpha);
			// One blink is a fade to toAlpha and a fade back, so each takes half a period: a rate
			// of 2 gives 0.25 s. The rate must be above zero.
			const float half = 1.0f / (2.0f * config->blinkRate);
			std::shared_ptr<platform::tween::Sequence> blink = platform::tween::TweenSystem::Require().NewSequence();
			blink->Append(Fade(*image, config->toAlpha, half, commonEase));
			blink->Append(Fade(*image, config->fromAlpha, half, commonEase));
			blink->SetLoops(-1, platform::tween::LoopType::Restart);
			commonTween = blink;
		}
		else
		{
			commonTween = Fade(*image, 0.0f, FadeOutSeconds, platform::tween::Ease::OutFlash);
		}
	}
	// The sound is updated before currentCommonConfig changes, because UpdateLowHPSound reads that
	// field as the previous span to tell a volume change from a fresh start.
	UpdateLowHPSound(config);
	currentCommonConfig = config;
}

void DamageIndicationWidget::UpdateLowHPSound(const CommonConfig* config)
{
	if (config == nullptr)
	{
		if (lowHpSoundResult.IsPlaying())
		{
			lowHpSoundResult.FadeOut(SoundFadeSeconds);
		}
		return;
	}
	// Moving between two spans keeps the running loop and only slides its volume; coming from no
	// span starts a new loop, even if the old one is still fading out.
	if (currentCommonConfig != nullptr && lowHpSoundResult.IsPlaying())
	{
		lowHpSoundResult.FadeTo(config->soundVolume, SoundFadeSeconds);
		return;
	}
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		lowHpSoundResult = audio->Play2D(MatchSoundCues::LowHp, config->soundVolume);
		lowHpSoundResult.SetLooping(true);
	}
}

void DamageIndicationWidget::ClearCommonTween()
{
	Kill(commonTween);
	SetAlpha(commonImage.Get(), 0.0f);
}

void DamageIndicationWidget::ClearSegmentTweens()
{
	for (auto& [index, tween] : segmentsTweens)
	{
		Kill(tween);
	}
	segmentsTweens.clear();
	for (const SegmentConfig& segment : segmentsConfigs)
	{
		SetAlpha(segment.image.Get(), 0.0f);
	}
}

std::vector<std::shared_ptr<platform::tween::Tween>> DamageIndicationWidget::Tweens() const
{
	std::vector<std::shared_ptr<platform::tween::Tween>> tweens{commonTween};
	for (const auto& [index, tween] : segmentsTweens)
	{
		tweens.push_back(tween);
	}
	return tweens;
}

} // namespace Zarnok::UI
