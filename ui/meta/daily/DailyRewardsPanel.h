#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/modules/DailyRewardsModule.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zarnok::UI
{

class DailyRewardWidget;

/// The rewards tab: one card per day (a card's place in widgets is its day). Tapping an available day claims
/// it; the cards follow the days' states while shown. Main thread.
class DailyRewardsPanel final : public platform::core::Component
{
public:
	std::vector<platform::core::Handle<DailyRewardWidget>> widgets;

	void OnClickWidget(DailyRewardWidget* widget);
	void OnRewardStateChanged(int32_t dayIndex, TavrikLib::SharedLogic::Modules::DailyRewardState state);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void ShowState(DailyRewardWidget& widget, TavrikLib::SharedLogic::Modules::DailyRewardState state);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::DailyRewardsModule> dailyRewards;
};

} // namespace Zarnok::UI
