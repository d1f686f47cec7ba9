/*
 * Drives an extraction zone's marker from two sources: the extermination countdown, which selects
 * a looping animation, and the zone's contestants, which select the colours. Bind finds the zone
 * and brings both up to date; afterwards events keep them current. The two meet in
 * localPlayerIsContesting: while it is true the warning and danger animations are held back, and
 * when it turns false they resume from the countdown's present state. Unbind clears the zone,
 * which makes later countdown and contest events do nothing until the next Bind.
 */
#include "ui/match/markers/ExtractionMarkerWidget.h"

#include "match/world/ExterminationManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/Unit.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Delegate.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/tweeners/UITweenerGroup.h"
#include "ui/match/markers/MarkerServices.h"
#include "ui/match/markers/MarkerTweens.h"

namespace Zarnok::UI
{

void ExtractionMarkerWidget::Awake()
{
	extraction = ResolveService<ExtractionManager>();
	extermination = ResolveService<ExterminationManager>();
	// Keeps one tween slot per graphic, since SetLook stores each blink at its graphic's index;
	// graphics must not grow after this.
	contestedBlinkTweens.resize(graphics.size());
}

void ExtractionMarkerWidget::Start()
{
	// The countdown is followed from Start to OnDestroy, even while the widget is disabled,
	// whereas the contest events are followed only between OnEnable and OnDisable.
	if (ExterminationManager* countdown = extermination.Get())
	{
		warningHandler = platform::runtime::BindMethod<&ExtractionMarkerWidget::OnWarning>(this);
		dangerHandler = platform::runtime::BindMethod<&ExtractionMarkerWidget::OnDanger>(this);
		countdown->onWarning.Add(warningHandler);
		countdown->onDanger.Add(dangerHandler);
	}
}

void ExtractionMarkerWidget::OnDestroy()
{
	if (ExterminationManager* countdown = extermination.Get())
	{
		countdown->onWarning.Remove(warningHandler);
		countdown->onDanger.Remove(dangerHandler);
	}
}

void ExtractionMarkerWidget::OnEnable()
{
	if (ExtractionManager* manager = extraction.Get())
	{
		enterHandler = platform::runtime::BindMethod<&ExtractionMarkerWidget::OnContestChanged>(this);
		exitHandler = platform::runtime::BindMethod<&ExtractionMarkerWidget::OnContestChanged>(this);
		manager->onUnitEntersBounds.Add(enterHandler);
		manager->onUnitExitsBounds.Add(exitHandler);
	}
}

void ExtractionMarkerWidget::OnDisable()
{
	if (ExtractionManager* manager = extraction.Get())
	{
		manager->onUnitEntersBounds.Remove(enterHandler);
		manager->onUnitExitsBounds.Remove(exitHandler);
	}
	// The blinks loop without end, so they have to be killed here rather than left to finish.
	KillBlinks();
}

void ExtractionMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& entry)
{
	zone = entry.Object().GetComponent<ExtractionZone>();
	if (!zone)
	{
		platform::core::Log::Error("Missing component of type 'ExtractionZone'!");
		return;
	}
	// The contest goes first because it decides whether the countdown animation may play. The
	// explicit resume is needed as well: when the contest flag stays false,
	// SetLocalPlayerIsContesting returns early and would start nothing.
	ApplyContest();
	ResumeExterminationAnimation();
	if (UITweenerGroup* popUp = popUpAnimator.Get())
	{
		popUp->PlaySingle();
	}
}

void ExtractionMarkerWidget::Unbind(OlvernLib::UI::MarkerEntry& /*entry*/)
{
	// The flag is reset directly at the end, not through SetLocalPlayerIsContesting, which would
	// try to resume the countdown animation.
	Play(Animation::None);
	zone = nullptr;
	SetLook(ContestLook::Active);
	localPlayerIsContesting = false;
}

void ExtractionMarkerWidget::SwitchMode(OlvernLib::UI::MarkerModes mode)
{
	HUDMarkerWidget::SwitchMode(mode);
	for (const platform::core::Handle<platform::core::SceneObject>& object : compassDirectionObjects)
	{
		if (object)
		{
			object->SetActive(mode == OlvernLib::UI::MarkerModesCompass);
		}
	}
}

void ExtractionMarkerWidget::DisplayAngle(float angle)
{
	if (platform::ui::RectTransform* pin = pinPivot.Get())
	{
		// The sign is flipped: an angle of 30 becomes a z rotation of -30.
		pin->SetLocalRotation(platform::math::Quaternion::Euler(0.0f, 0.0f, -angle));
	}
}

void ExtractionMarkerWidget::OnWarning()
{
	if (zone && !localPlayerIsContesting)
	{
		Play(Animation::Warning);
	}
}

void ExtractionMarkerWidget::OnDanger()
{
	if (zone && !localPlayerIsContesting)
	{
		Play(Animation::Danger);
	}
}

void ExtractionMarkerWidget::OnContestChanged(Objective& objective, Unit& /*unit*/)
{
	// The manager's event carries the objective concerned, so changes in other zones are filtered
	// out here.
	if (&objective == zone.Get())
	{
		ApplyContest();
	}
}

// Needs a bound zone, as it is dereferenced unchecked; Bind and OnContestChanged both make sure of
// that.
void ExtractionMarkerWidget::ApplyContest()
{
	const std::vector<ContestData>& contestants = zone->ContestDatas();
	// The local player counts as alone only as the single contestant. No contestants give Active,
	// the local player by itself gives ContestedByPlayer, and the local player plus one other
	// gives ContestedByEnemy, as does one foreign unit.
	const bool alone =
		contestants.size() == 1 && contestants.front().unit != nullptr && contestants.front().unit->IsLocalControlled();
	SetLook(contestants.empty() ? ContestLook::Active
	                            : (alone ? ContestLook::ContestedByPlayer : ContestLook::ContestedByEnemy));
	SetLocalPlayerIsContesting(alone);
}

void ExtractionMarkerWidget::SetLook(ContestLook value)
{
	// An unchanged look leaves the running blinks alone, so a third unit entering a zone already
	// contested by an enemy does not restart them.
	if (value == look)
	{
		return;
	}
	look = value;
	// Old blinks must end before the new colours are set, or they would go on overwriting them.
	KillBlinks();
	const platform::core::Gradient& gradient =
		value == ContestLook::ContestedByPlayer ? contestedByPlayerColor : contestedByEnemyColor;
	for (std::size_t index = 0; index < graphics.size(); ++index)
	{
		platform::ui::Graphic* graphic = graphics[index].Get();
		if (graphic == nullptr)
		{
			continue;
		}
		if (value == ContestLook::Active)
		{
			graphic->SetColor(activeColor);
			continue;
		}
		// Shows the gradient's first colour at once, before the tween's first step.
		graphic->SetColor(gradient.Evaluate(0.0f));
		auto tween = platform::tween::DOGradientColor(*graphic, gradient, contestedBlinkDuration);
		tween->SetEase(platform::tween::Ease::OutFlash).SetLoops(-1, platform::tween::LoopType::Yoyo);
		contestedBlinkTweens[index] = std::move(tween);
	}
}

void ExtractionMarkerWidget::SetLocalPlayerIsContesting(bool value)
{
	// Acts on changes only, so repeated contest events do not restart the warning or danger loop.
	if (value == localPlayerIsContesting)
	{
		return;
	}
	localPlayerIsContesting = value;
	if (value)
	{
		Play(Animation::None);
		return;
	}
	ResumeExterminationAnimation();
}

void ExtractionMarkerWidget::ResumeExterminationAnimation()
{
	const ExterminationManager* countdown = extermination.Get();
	// Danger is tested first and so wins when both spans have been reached. OnDanger and OnWarning
	// still apply their own checks for a zone and for the local player contesting.
	if (countdown != nullptr && countdown->ReachedDangerSpan())
	{
		OnDanger();
	}
	else if (countdown != nullptr && countdown->ReachedWarningSpan())
	{
		OnWarning();
	}
}

void ExtractionMarkerWidget::Play(Animation value)
{
	animation = value;
	UITweenerGroup* warning = warningAnimator.Get();
	UITweenerGroup* danger = dangerAnimator.Get();
	// Both groups are stopped whatever is asked for, so warning and danger do not run together and
	// None simply leaves both stopped.
	if (warning != nullptr)
	{
		warning->Stop();
	}
	if (danger != nullptr)
	{
		danger->Stop();
	}
	UITweenerGroup* running = value == Animation::Warning ? warning : (value == Animation::Danger ? danger : nullptr);
	if (running != nullptr)
	{
		running->PlayLooped(platform::tween::LoopType::Yoyo);
	}
}

void ExtractionMarkerWidget::KillBlinks()
{
	for (std::shared_ptr<platform::tween::Tween>& tween : contestedBlinkTweens)
	{
		KillTween(tween);
	}
}

} // namespace Zarnok::UI
