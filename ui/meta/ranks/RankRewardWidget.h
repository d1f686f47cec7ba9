#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Zarnok::UI
{

class NewButton;
class RankDisplay;
class RankRewardDisplay;

/// One rank of the rank rewards row: its badge and the card of its reward, whose button raises onClickReward.
class RankRewardWidget final : public platform::core::Component
{
public:
	static constexpr float MinimalWidth = 0.0f;
	static constexpr float DefaultWidth = 320.0f;

	platform::core::Handle<NewButton> rewardButton;
	platform::core::Handle<RankRewardDisplay> rewardDisplay;
	platform::core::Handle<RankDisplay> rankDisplay;

	Event<RankRewardWidget*> onClickReward;

	RankRewardDisplay* RewardDisplay() const { return rewardDisplay.Get(); }
	RankDisplay* Display() const { return rankDisplay.Get(); }

	/// The rect's width; the height is kept.
	void SetSize(float width);
	void SetSizeDefault() { SetSize(DefaultWidth); }
	void SetSizeMinimal() { SetSize(MinimalWidth); }
	void ShowReward();
	void HideReward();

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void ClickReward() { onClickReward.Raise(this); }
};

} // namespace Zarnok::UI
