/*
 * Shows the bound mob's attention mode as a sign with a pop-up animation. Bind subscribes and
 * plays the current mode, later changes arrive through the event, and Unbind and destruction share
 * one cleanup that drops the subscription and the tweens.
 */
#include "ui/match/markers/AttentionMarkerWidget.h"

#include "match/world/MonsterController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/match/MatchSoundCues.h"
#include "ui/match/markers/MarkerTweens.h"

namespace Zarnok::UI
{

void AttentionMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& entry)
{
	// A widget bound again without an Unbind would otherwise still react to the previous mob.
	Unsubscribe();
	monster = entry.Object().GetComponentInChildren<MonsterController>(true);
	if (MonsterController* mob = monster.Get())
	{
		modeHandler = platform::runtime::BindMethod<&AttentionMarkerWidget::OnAttentionModeChanged>(this);
		mob->onAttentionModeChanged.Add(modeHandler);
		OnAttentionModeChanged(mob->AttentionMode());
	}
}

void AttentionMarkerWidget::Unbind(OlvernLib::UI::MarkerEntry& /*entry*/)
{
	Unsubscribe();
}

void AttentionMarkerWidget::Unsubscribe()
{
	if (MonsterController* mob = monster.Get())
	{
		mob->onAttentionModeChanged.Remove(modeHandler);
	}
	monster = nullptr;
	KillTween(scaleTween);
	KillTween(fadeTween);
}

void AttentionMarkerWidget::OnAttentionModeChanged(MobAttentionMode mode)
{
	if (mode == MobAttentionMode::Idle)
	{
		// Calming down leaves the last sign and its tweens as they are.
		return;
	}
	// A mode that is neither idle nor aggressive gets the "?" look and the cue, also when Bind
	// replays it.
	const bool aggressive = mode == MobAttentionMode::Agressive;
	if (platform::ui::Text* label = icon.Get())
	{
		label->SetText(aggressive ? "!" : "?");
		label->SetColor(aggressive ? red : yellow);
	}
	if (!aggressive)
	{
		if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
		{
			audio->Play2D(MatchSoundCues::Alerted, 1.0f);
		}
	}
	KillTween(scaleTween);
	KillTween(fadeTween);
	// Just the curve's two ends are read, so its shape between them has no effect. By default the
	// scale jumps to 1.6 and shrinks to 1 in 0.25 seconds while the alpha rises from 0 to 1.
	GetTransform().SetLocalScale(platform::math::Vector3::One() * scaleAnimationCurve.Evaluate(0.0f));
	scaleTween = platform::tween::DOScale(GetTransform(), scaleAnimationCurve.Evaluate(1.0f), animationDuration);
	if (platform::ui::CanvasGroup* group = canvasGroup.Get())
	{
		group->SetAlpha(alphaAnimationCurve.Evaluate(0.0f));
		fadeTween = platform::tween::DOFade(*group, alphaAnimationCurve.Evaluate(1.0f), animationDuration);
	}
}

} // namespace Zarnok::UI
