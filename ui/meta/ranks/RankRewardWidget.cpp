/*
 * Joins a rank's badge and reward card into one row entry, forwarding clicks on the card's button
 * as an event that carries the widget itself. The button is listened to only while the widget is
 * enabled.
 */
#include "ui/meta/ranks/RankRewardWidget.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/RectTransform.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/ranks/RankRewardDisplay.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void RankRewardWidget::SetSize(float width)
{
	if (platform::ui::RectTransform* rect = platform::ui::RectOf(Object()))
	{
		// The size is read, changed in x and written back, which is what preserves the height.
		platform::math::Vector2 size = rect->SizeDelta();
		size.x = width;
		rect->SetSizeDelta(size);
	}
}

void RankRewardWidget::ShowReward()
{
	if (rewardDisplay)
	{
		rewardDisplay->Object().SetActive(true);
	}
}

void RankRewardWidget::HideReward()
{
	if (rewardDisplay)
	{
		rewardDisplay->Object().SetActive(false);
	}
}

void RankRewardWidget::OnEnable()
{
	if (rewardButton)
	{
		rewardButton->OnClick().AddListener(BindMethod<&RankRewardWidget::ClickReward>(this));
	}
}

void RankRewardWidget::OnDisable()
{
	if (rewardButton)
	{
		// Balances OnEnable, so switching the widget off and on does not make one click raise the
		// event twice.
		rewardButton->OnClick().RemoveListener(BindMethod<&RankRewardWidget::ClickReward>(this));
	}
}

} // namespace Zarnok::UI
