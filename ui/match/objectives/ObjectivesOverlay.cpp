/*
 * Runs three separate parts of the overlay: the extraction timer, the danger zone marker and the
 * extraction hint. Start resolves the managers, subscribes to them and sets each part's first
 * state. Enter and exit events choose the zone from which LateUpdate reads the remaining time,
 * while the hint lives in a tween sequence that StopHint can end early. OnDestroy removes the
 * handlers that Start added.
 */
#include "ui/match/objectives/ObjectivesOverlay.h"

#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/PlayersManager.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/toolkit/ValueLabel.h"
#include "ui/framework/toolkit/WidgetAnimator.h"

#include <algorithm>

namespace Zarnok::UI
{

namespace
{

// The returned pointer owns nothing, so Start stores it in a handle that is tested before each
// use.
template <class T>
T* ResolveService()
{
	return DependencyInjectionCore::ContainerHolder::Container().TryResolve<T>().get();
}

} // namespace

void ObjectivesOverlay::RunExtractionHintSequence()
{
	platform::ui::CanvasGroup* hint = extractionHintCanvas.Get();
	if (hint == nullptr)
	{
		return;
	}
	// Two runs would fight over the hint's alpha and the first one's end would hide the second.
	StopHint();
	// StopHint has just switched the object off, so it must be switched on again after that call;
	// alpha 0 keeps it invisible through the opening wait.
	hint->Object().SetActive(true);
	hint->SetAlpha(0.0f);
	std::shared_ptr<platform::tween::Sequence> run = platform::tween::TweenSystem::Require().NewSequence();
	run->SetTarget(*this);
	// The run takes 1 s of waiting, 0.15 s in, 2 s at full alpha and 0.15 s out, so the hint is
	// hidden again after 3.3 s.
	run->AppendInterval(1.0f);
	auto fadeIn = platform::tween::DOFade(*hint, 1.0f, 0.15f);
	fadeIn->SetEase(platform::tween::Ease::InFlash);
	run->Append(fadeIn);
	run->AppendInterval(2.0f);
	auto fadeOut = platform::tween::DOFade(*hint, 0.0f, 0.15f);
	fadeOut->SetEase(platform::tween::Ease::OutFlash);
	run->Append(fadeOut);
	// Captures a copy of the handle, not this, so the callback needs no overlay and copes with a
	// hint that has been destroyed.
	run->AppendCallback(
		[group = extractionHintCanvas]
		{
			if (platform::ui::CanvasGroup* shown = group.Get())
			{
				shown->Object().SetActive(false);
			}
		});
	extractionHintSequence = std::move(run);
}

void ObjectivesOverlay::DisableExtractionHintSequence()
{
	// Called before Start, the flag keeps the hint from running there; called later, StopHint ends
	// a run in progress.
	extractionHintEnabled = false;
	StopHint();
}

void ObjectivesOverlay::ForceExtractionHintSequence()
{
	// The flag is set as well, so after a call made before Start, Start begins the hint afresh.
	extractionHintEnabled = true;
	RunExtractionHintSequence();
}

bool ObjectivesOverlay::HintRunning() const
{
	// A run that ends by itself leaves the pointer set, so the pointer alone does not tell whether
	// the hint is running.
	return extractionHintSequence != nullptr && extractionHintSequence->IsActive();
}

void ObjectivesOverlay::Start()
{
	extractionManager = ResolveService<ExtractionManager>();
	playersManager = ResolveService<PlayersManager>();
	if (OlvernLib::UI::WidgetAnimator* animator = extractionTimerAnimator.Get())
	{
		// The timer starts out of view and is brought in when the local hero enters an extraction
		// zone.
		animator->SetOut();
	}
	if (ExtractionManager* extraction = extractionManager.Get())
	{
		entersHandler = platform::runtime::BindMethod<&ObjectivesOverlay::OnUnitEntersBounds>(this);
		exitsHandler = platform::runtime::BindMethod<&ObjectivesOverlay::OnUnitExitsBounds>(this);
		extraction->onUnitEntersBounds.Add(entersHandler);
		extraction->onUnitExitsBounds.Add(exitsHandler);
	}
	PlayersManager* players = playersManager.Get();
	if (players != nullptr)
	{
		dangerZoneHandler = platform::runtime::BindMethod<&ObjectivesOverlay::OnDangerZoneFlagChanged>(this);
		players->onLocalHeroDangerZoneFlagChanged.Add(dangerZoneHandler);
	}
	// The event reports changes only, so the marker's first state is set by a direct call; without
	// a players manager it is off.
	OnDangerZoneFlagChanged(players != nullptr && players->LocalHeroIsInDangerZone());
	if (extractionHintEnabled)
	{
		RunExtractionHintSequence();
	}
}

void ObjectivesOverlay::LateUpdate()
{
	const ExtractionZone* zone = crntExtractionZone.Get();
	PlayersManager* players = playersManager.Get();
	if (!isExtracting || zone == nullptr || players == nullptr)
	{
		return;
	}
	const Unit* hero = players->LocalControlledUnitReference().Value();
	const std::vector<ContestData>& contestants = zone->ContestDatas();
	// When the hero has no entry among the contestants, the label keeps its last value.
	const auto own = std::find_if(contestants.begin(), contestants.end(),
	                              [hero](const ContestData& entry) { return entry.unit == hero; });
	// The hero test is needed even after a match, since a null hero would match an entry whose
	// unit is null.
	if (own != contestants.end() && hero != nullptr && extractionTimerLabel)
	{
		// Progress counts up while the label counts down: at 0.25 of an 8 s capture it shows 0.75
		// * 8 = 6 s.
		extractionTimerLabel->DisplayImmediate((1.0f - own->progress) * zone->CaptureTime());
	}
}

void ObjectivesOverlay::OnDisable()
{
	AScreen::OnDisable();
	// Enabling the screen again does not resume the hint; in this class only Start and
	// ForceExtractionHintSequence begin it.
	StopHint();
}

void ObjectivesOverlay::OnDestroy()
{
	// A null handle means the manager is gone or Start never found it, so there is nothing to
	// unsubscribe.
	if (ExtractionManager* extraction = extractionManager.Get())
	{
		extraction->onUnitEntersBounds.Remove(entersHandler);
		extraction->onUnitExitsBounds.Remove(exitsHandler);
	}
	if (PlayersManager* players = playersManager.Get())
	{
		players->onLocalHeroDangerZoneFlagChanged.Remove(dangerZoneHandler);
	}
}

void ObjectivesOverlay::OnUnitEntersBounds(Objective& objective, Unit& unit)
{
	// The event carries any objective and any unit; only an extraction zone entered by the local
	// hero passes.
	auto* zone = dynamic_cast<ExtractionZone*>(&objective);
	PlayersManager* players = playersManager.Get();
	if (zone == nullptr || players == nullptr || players->LocalControlledUnitReference().Value() != &unit)
	{
		return;
	}
	crntExtractionZone = zone;
	isExtracting = true;
	if (OlvernLib::UI::WidgetAnimator* animator = extractionTimerAnimator.Get())
	{
		animator->AnimateIn(false);
	}
}

void ObjectivesOverlay::OnUnitExitsBounds(Objective& objective, Unit& unit)
{
	PlayersManager* players = playersManager.Get();
	// Only the zone being followed counts: if the hero enters zone B before leaving A, the exit
	// from A is ignored and the timer stays on B.
	if (&objective != crntExtractionZone.Get() || players == nullptr ||
	    players->LocalControlledUnitReference().Value() != &unit)
	{
		return;
	}
	crntExtractionZone = nullptr;
	isExtracting = false;
	if (OlvernLib::UI::WidgetAnimator* animator = extractionTimerAnimator.Get())
	{
		animator->AnimateOut(false);
	}
}

void ObjectivesOverlay::OnDangerZoneFlagChanged(bool inside)
{
	if (platform::core::SceneObject* marker = dangerZoneObject.Get())
	{
		marker->SetActive(inside);
	}
}

void ObjectivesOverlay::StopHint()
{
	if (extractionHintSequence)
	{
		// A killed run does not get to its closing callback, so the hint is hidden by hand below.
		extractionHintSequence->Kill(false);
		extractionHintSequence.reset();
	}
	// Done even when no sequence exists, so a hint that the template left active is hidden too.
	if (platform::ui::CanvasGroup* hint = extractionHintCanvas.Get())
	{
		hint->Object().SetActive(false);
	}
}

} // namespace Zarnok::UI
