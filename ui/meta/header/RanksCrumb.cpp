/*
 * Feeds the number of available rank rewards to the badge base class. Awake passes the template's
 * objects to the base; OnEnable then subscribes to rank changes and reward claims and shows the
 * first count. Each event leads to a fresh count from the module, so no running total is kept
 * here.
 */
#include "ui/meta/header/RanksCrumb.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

namespace
{

/// The badge's handler of the two progression events (the overload taking the rank id).
constexpr void (RanksCrumb::*OnRankEvent)(std::string) = &RanksCrumb::ShowCrumbs;

} // namespace

void RanksCrumb::ShowCrumbs()
{
	if (progression != nullptr)
	{
		DoShowCrumbs(progression->GetAvailableRewardsCount());
	}
}

void RanksCrumb::ShowCrumbs(std::string /*rankId*/)
{
	// The count is asked for without a rank, so the id is dropped and the whole total read again.
	ShowCrumbs();
}

void RanksCrumb::Awake()
{
	progression = DependencyInjectionCore::ContainerHolder::Container()
	                  .Resolve<TavrikLib::SharedLogic::Modules::ProgressionModule>();
	std::vector<platform::core::SceneObject*> objects;
	for (const platform::core::Handle<platform::core::SceneObject>& object : badgeObjects)
	{
		// Unset handles are skipped, so the base class receives no null objects.
		if (object)
		{
			objects.push_back(object.Get());
		}
	}
	SetCrumbObjects(std::move(objects));
	SetCrumbsCount(countText.Get());
	SetLayoutElement(badgeLayout.Get());
}

void RanksCrumb::OnEnable()
{
	if (progression == nullptr)
	{
		return;
	}
	progression->onRankChanged.Subscribe(BindMethod<OnRankEvent>(this));
	progression->onRankRewardsClaimed.Subscribe(
		BindMethod<OnRankEvent>(this));
	// Brings the badge up to date with ranks gained or rewards claimed while it was disabled.
	ShowCrumbs();
}

void RanksCrumb::OnDisable()
{
	if (progression == nullptr)
	{
		return;
	}
	progression->onRankChanged.Unsubscribe(
		BindMethod<OnRankEvent>(this));
	progression->onRankRewardsClaimed.Unsubscribe(
		BindMethod<OnRankEvent>(this));
}

} // namespace Zarnok::UI
