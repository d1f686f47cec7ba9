/*
 * Shows the rank ladder as a row of pooled widgets with a progress bar, a points total and a hint,
 * and lets the player claim rewards. Awake resolves the services and builds the ladder and pool;
 * OnEnable creates the widgets, subscribes to the progression module and draws the current state,
 * and OnDisable undoes this. Widgets and ranks are parallel lists, so one index serves both, and
 * index 0 is the lowest rank, whose card stays hidden. A click sends a claim command, and the
 * module's claimed event then updates the card.
 */
#include "ui/meta/ranks/RankRewardsScreen.h"

#include "libs/utils/ColorUtils.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/CopyFonts.h"
#include "ui/meta/ranks/RankDisplay.h"
#include "ui/meta/ranks/RankRewardDisplay.h"
#include "ui/meta/ranks/RankRewardWidget.h"
#include "ui/meta/ranks/RanksLadder.h"

#include <algorithm>

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

// The bar is divided into equal steps between neighbouring ranks, whatever number of points each
// step takes. The result is the steps already completed plus the part of the current one.
float RankRewardsScreen::GetProgressFill(int32_t points) const
{
	if (progression == nullptr || observedRanksDefs.empty())
	{
		return 0.0f;
	}
	const std::optional<std::string> current = progression->GetRankId(points);
	if (!current)
	{
		return 0.0f;
	}
	// The top rank has no step after it, so extra points leave the bar full.
	if (*current == observedRanksDefs.back()->Id)
	{
		return 1.0f;
	}
	const auto found = std::find_if(observedRanksDefs.begin(), observedRanksDefs.end(),
	                                [&current](const Zarnok::RankDef* rank) { return rank->Id == *current; });
	if (found == observedRanksDefs.end())
	{
		return 0.0f;
	}
	// With ranks at 0, 100 and 300 points each step is 1 / 2 = 0.5. For 150 points the rank at
	// index 1 gives 0.5, and (150 - 100) / 200 * 0.5 adds 0.125, making 0.625.
	const float reached = static_cast<float>(found - observedRanksDefs.begin()) * progressFillDelta;
	const std::optional<std::string> next = progression->GetNextRankId(*current);
	const Zarnok::RankDef* const* nextRank = next && definitions != nullptr ? definitions->RankDefDict.Find(*next)
	                                                                        : nullptr;
	// A span of zero stands for an unknown next rank, and the test below also keeps ranks with
	// equal or falling requirements from dividing by zero or moving the bar backwards.
	const int32_t span = nextRank != nullptr ? (*nextRank)->RequiredPoints - (*found)->RequiredPoints : 0;
	if (span <= 0)
	{
		return reached;
	}
	return reached +
	       static_cast<float>(points - (*found)->RequiredPoints) / static_cast<float>(span) * progressFillDelta;
}

void RankRewardsScreen::OnClickReward(RankRewardWidget* widget)
{
	// The widget's position gives its rank, as the widgets carry no rank id of their own. A
	// pointer not in the list is ignored.
	const auto found = std::find(widgetsInstances.begin(), widgetsInstances.end(), widget);
	if (found == widgetsInstances.end() || found == widgetsInstances.begin() || progression == nullptr)
	{
		// The lowest rank shows no reward.
		return;
	}
	const Zarnok::RankDef& rank = *observedRanksDefs[static_cast<std::size_t>(found - widgetsInstances.begin())];
	// Nothing is redrawn here; the card changes in OnRewardClaimed once the module reports the
	// claim.
	if (progression->CurrentRankPoints() >= rank.RequiredPoints && !progression->GetRewardClaimState(rank.Id))
	{
		SharedLogicCommand::ProgressionModule::TryClaimRewards(rank.Id);
	}
}

void RankRewardsScreen::Awake()
{
	AScreen::Awake();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	progression = container.Resolve<M::ProgressionModule>();
	definitions = container.Resolve<Zarnok::Definitions>();
	if (definitions != nullptr)
	{
		// These pointers are used as long as the screen lives, which is why the definitions are
		// held as a member.
		observedRanksDefs = RanksLadder(*definitions);
	}
	// One rank alone is the top of the ladder: the bar is full.
	progressFillDelta = observedRanksDefs.size() > 1 ? 1.0f / static_cast<float>(observedRanksDefs.size() - 1) : 1.0f;
	if (widgetTemplate && widgetsParent)
	{
		pool = std::make_unique<OlvernLib::UI::ChildComponentPool<RankRewardWidget>>(*widgetTemplate,
		                                                                              widgetsParent->GetTransform());
	}
	// A document cannot name an image's type (its "type" is the component's), so the bar is made a fill here.
	if (currentProgressBar)
	{
		currentProgressBar->SetType(platform::ui::Image::Type::Filled);
		currentProgressBar->SetFillMethod(platform::ui::Image::FillMethod::Horizontal);
	}
}

void RankRewardsScreen::OnEnable()
{
	AScreen::OnEnable();
	// The widgets must exist before OnRankPointsGained is called below, since it walks them to set
	// their states.
	CreateWidgets();
	if (progression == nullptr)
	{
		return;
	}
	progression->onRankPointsGained.Subscribe(BindMethod<&RankRewardsScreen::OnRankPointsGained>(this));
	// Called by hand to draw the starting state; the gained amount is unused, so 0 will do.
	OnRankPointsGained(progression->CurrentRankPoints(), 0);
	progression->onRankRewardsClaimed.Subscribe(BindMethod<&RankRewardsScreen::OnRewardClaimed>(this));
}

void RankRewardsScreen::OnDisable()
{
	AScreen::OnDisable();
	ReleaseWidgets();
	if (progression != nullptr)
	{
		progression->onRankPointsGained.Unsubscribe(BindMethod<&RankRewardsScreen::OnRankPointsGained>(this));
		progression->onRankRewardsClaimed.Unsubscribe(BindMethod<&RankRewardsScreen::OnRewardClaimed>(this));
	}
}

void RankRewardsScreen::CreateWidgets()
{
	if (pool == nullptr)
	{
		return;
	}
	for (std::size_t index = 0; index < observedRanksDefs.size(); ++index)
	{
		RankRewardWidget& widget = pool->GetObject();
		CopyFonts(widgetTemplate->Object(), widget.Object());
		// The first rank goes to sibling 1 and the rest follow in ladder order, leaving sibling 0
		// free. Setting it each time matters because the pool may hand widgets back in another
		// order.
		widget.GetTransform().SetSiblingIndex(static_cast<int>(index) + 1);
		// Paired with the removal in ReleaseWidgets; without that, a reused widget would report
		// each click more than once.
		widget.onClickReward.Add(BindMethod<&RankRewardsScreen::OnClickReward>(this));
		// SetContent and DisplayContent throw on missing definitions. Catching per widget lets one
		// bad rank be logged while the others are still built.
		try
		{
			if (widget.Display() != nullptr)
			{
				widget.Display()->SetContent(observedRanksDefs[index]->Id);
			}
			if (index > 0)
			{
				widget.SetSizeDefault();
				if (widget.RewardDisplay() != nullptr)
				{
					widget.RewardDisplay()->DisplayContent(observedRanksDefs[index]->Id);
				}
				widget.ShowReward();
			}
			else
			{
				// The lowest rank keeps its badge but gives up the card and its width. Both
				// branches set size and visibility in full, because a pooled widget may have
				// filled the other role before.
				widget.HideReward();
				widget.SetSizeMinimal();
			}
		}
		catch (const std::exception& error)
		{
			platform::core::Log::Exception(error, "RankRewardsScreen");
		}
		// Outside the try on purpose: a widget that failed to fill must still take its slot, or
		// the later ones would be matched with the wrong ranks.
		widgetsInstances.push_back(&widget);
	}
}

void RankRewardsScreen::ReleaseWidgets()
{
	if (pool != nullptr)
	{
		// The handler is removed from each widget as it goes back to the pool, and the list is
		// then cleared so that no pointer to a pooled widget remains.
		pool->ReturnAllToPool([this](RankRewardWidget& widget)
		                      { widget.onClickReward.Remove(BindMethod<&RankRewardsScreen::OnClickReward>(this)); });
	}
	widgetsInstances.clear();
}

void RankRewardsScreen::OnRankPointsGained(int32_t totalAmount, int32_t /*gainedAmount*/)
{
	// Without a pool there are no widgets and the loop does nothing, yet the points text, bar and
	// hint below are still updated.
	for (std::size_t index = 0; index < widgetsInstances.size() && index < observedRanksDefs.size(); ++index)
	{
		RankRewardWidget& widget = *widgetsInstances[index];
		const Zarnok::RankDef& rank = *observedRanksDefs[index];
		const bool achieved = totalAmount >= rank.RequiredPoints;
		try
		{
			if (widget.Display() != nullptr)
			{
				widget.Display()->SetState(achieved ? RankDisplayState::Achieved : RankDisplayState::Unachieved);
			}
			if (index > 0 && widget.RewardDisplay() != nullptr)
			{
				// The claim state is asked for only when the points suffice, so a rank out of
				// reach shows as locked whatever the module says about its claim.
				widget.RewardDisplay()->DisplayState(!achieved ? RankRewardDisplayState::Locked
				                                     : progression->GetRewardClaimState(rank.Id)
				                                         ? RankRewardDisplayState::Claimed
				                                         : RankRewardDisplayState::Available);
			}
		}
		catch (const std::exception& error)
		{
			platform::core::Log::Exception(error, "RankRewardsScreen");
		}
	}
	if (currentPointsText)
	{
		currentPointsText->SetText(std::to_string(totalAmount));
	}
	if (currentProgressBar)
	{
		currentProgressBar->SetFillAmount(GetProgressFill(totalAmount));
	}
	UpdateHintMode();
}

void RankRewardsScreen::OnRewardClaimed(std::string rankId)
{
	// Starts at 1 because the lowest rank shows no card. Only the claimed card is changed, as a
	// claim leaves points and badges as they were.
	for (std::size_t index = 1; index < widgetsInstances.size() && index < observedRanksDefs.size(); ++index)
	{
		if (observedRanksDefs[index]->Id == rankId && widgetsInstances[index]->RewardDisplay() != nullptr)
		{
			widgetsInstances[index]->RewardDisplay()->DisplayState(RankRewardDisplayState::Claimed);
		}
	}
	// The claim may have used up the last available reward, which changes the hint.
	UpdateHintMode();
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play2D("ui_reward", 1.0f);
	}
}

void RankRewardsScreen::UpdateHintMode()
{
	if (progression == nullptr)
	{
		return;
	}
	const int32_t available = progression->GetAvailableRewardsCount();
	// The order sets the priority: a waiting reward wins even when every rank is achieved. With 2
	// available and 0 unachieved the mode is AnyAvailable, and once both are claimed it becomes
	// AllComplete.
	hintMode = available > 0                                ? HintMode::AnyAvailable
	           : progression->GetUnachievedRanksCount() <= 0 ? HintMode::AllComplete
	                                                         : HintMode::NextIsLocked;
	if (!hintText)
	{
		return;
	}
	const std::shared_ptr<TavrikLib::Localization::ILocalization>& texts = loc;
	switch (hintMode)
	{
		case HintMode::AnyAvailable:
		{
			// The count is coloured before it is put into the translated sentence, so the
			// translation needs only a placeholder. As elsewhere in this switch, the key is shown
			// when there is no localization.
			const std::string count =
				OlvernLib::Utilities::ColorUtils::Format(std::to_string(available), hintHighlightColor);
			hintText->SetText(texts != nullptr ? texts->FormatWith("HintMode_AnyAvailable", count)
			                                   : "HintMode_AnyAvailable");
			break;
		}
		case HintMode::NextIsLocked:
			hintText->SetText(texts != nullptr ? texts->Get("HintMode_ContinueRaids") : "HintMode_ContinueRaids");
			break;
		case HintMode::AllComplete:
			hintText->SetText(texts != nullptr ? texts->Get("HintMode_AllComplete") : "HintMode_AllComplete");
			break;
	}
}

} // namespace Zarnok::UI
