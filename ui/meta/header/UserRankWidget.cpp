/*
 * Shows the rank name and the points progress from two progression events. Awake resolves the
 * services and builds the bar, OnEnable subscribes and pushes the current values through the same
 * handlers, and OnDisable unsubscribes. The name and the points are updated separately: the points
 * handler works out the rank from the total it is given, not from the last rank event.
 */
#include "ui/meta/header/UserRankWidget.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/toolkit/ImageBar.h"
#include "ui/meta/FlowController.h"

#include <algorithm>

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

OlvernLib::UI::Bar* UserRankWidget::ProgressBar() const
{
	return progressBar.Get();
}

void UserRankWidget::OnClick()
{
	if (flow != nullptr)
	{
		flow->GoToUserProfile();
	}
}

void UserRankWidget::OnRankChanged(std::string rankId)
{
	const Zarnok::RankDef* rank = FindRank(rankId);
	// An unknown rank leaves the previous name in place.
	if (nameText && rank != nullptr)
	{
		nameText->SetText(loc != nullptr ? loc->Get(rank->NameLocKey) : rank->NameLocKey);
	}
}

void UserRankWidget::OnRankPointsGained(int32_t totalPoints, int32_t /*gainedPoints*/)
{
	if (progression == nullptr)
	{
		return;
	}
	const std::optional<std::string> rankId = progression->GetRankId(totalPoints);
	const Zarnok::RankDef* rank = FindRank(rankId);
	// Stays null when the total has no rank or the rank has no next one; the branches below tell
	// these two cases apart.
	const Zarnok::RankDef* next = rankId ? FindRank(progression->GetNextRankId(*rankId)) : nullptr;
	// Starts from the top rank case, a full bar with the max text, which stands when a rank is
	// found but no next one.
	float fill = 1.0f;
	std::string value = platform::runtime::Format(MaxPointsFormat, totalPoints);
	if (rank == nullptr)
	{
		// Below the first rank there is no range to measure, so the bar is empty and the bare
		// total is shown.
		fill = 0.0f;
		value = std::to_string(totalPoints);
	}
	else if (next != nullptr)
	{
		// With ranks at 100 and 300 points and a total of 150, the span is 200, the fill is 50 /
		// 200 = 0.25 and the text is "150/300". A span of 0 or less gives 0, which avoids dividing
		// by zero.
		const int32_t span = next->RequiredPoints - rank->RequiredPoints;
		fill = span > 0 ? std::clamp(static_cast<float>(totalPoints - rank->RequiredPoints) / static_cast<float>(span),
		                             0.0f, 1.0f)
		                : 0.0f;
		value = platform::runtime::Format(DefaultPointsFormat, totalPoints, next->RequiredPoints);
	}
	if (progressBar)
	{
		progressBar->FillImmediate(fill);
	}
	if (valueText)
	{
		valueText->SetText(value);
	}
}

void UserRankWidget::Awake()
{
	AScreen::Awake();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	progression = container.Resolve<TavrikLib::SharedLogic::Modules::ProgressionModule>();
	ranks = container.Resolve<Zarnok::Definitions>();
	if (progressFill)
	{
		// The bar component is added at run time, so the template only has to name the image.
		// Without that image progressBar stays unset and the fill is skipped.
		auto& bar = Object().AddComponent<OlvernLib::UI::ImageBar>();
		bar.SetForegroundImage(progressFill.Get());
		progressBar = &bar;
	}
	if (button)
	{
		button->OnClick().AddListener(BindMethod<&UserRankWidget::OnClick>(this));
	}
}

void UserRankWidget::OnEnable()
{
	AScreen::OnEnable();
	if (progression == nullptr)
	{
		return;
	}
	progression->onRankChanged.Subscribe(BindMethod<&UserRankWidget::OnRankChanged>(this));
	OnRankChanged(progression->GetCurrentRankId().value_or(""));
	progression->onRankPointsGained.Subscribe(BindMethod<&UserRankWidget::OnRankPointsGained>(this));
	// The gained amount is ignored by the handler, so 0 does for the first display.
	OnRankPointsGained(progression->CurrentRankPoints(), 0);
}

void UserRankWidget::OnDisable()
{
	AScreen::OnDisable();
	if (progression != nullptr)
	{
		progression->onRankChanged.Unsubscribe(BindMethod<&UserRankWidget::OnRankChanged>(this));
		progression->onRankPointsGained.Unsubscribe(BindMethod<&UserRankWidget::OnRankPointsGained>(this));
	}
}

const Zarnok::RankDef* UserRankWidget::FindRank(const std::optional<std::string>& rankId) const
{
	if (ranks == nullptr || !rankId)
	{
		return nullptr;
	}
	// The dictionary stores pointers, so a hit is dereferenced once to reach the definition, while
	// a miss gives null.
	const Zarnok::RankDef* const* rank = ranks->RankDefDict.Find(*rankId);
	return rank != nullptr ? *rank : nullptr;
}

} // namespace Zarnok::UI
