#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/toolkit/ChildComponentPool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace TavrikLib::SharedLogic::Modules
{
class DailyQuestsModule;
}

namespace Zarnok
{
class Definitions;
}

namespace Zarnok::UI
{

class DailyQuestWidget;

/// The quests tab: one card per quest of the day's roll, in roll order. Shown, it marks the roll inspected;
/// a card's claim button claims a complete, unclaimed quest. Cards follow the quests' scores and claims while
/// shown, and the list is built again on a new roll. Main thread.
class DailyQuestsPanel final : public platform::core::Component
{
public:
	/// The cards are copies of the template under widgetsParent.
	platform::core::Handle<DailyQuestWidget> widgetTemplate;
	platform::core::Handle<platform::core::SceneObject> widgetsParent;

	/// The cards shown, in quest order.
	std::span<DailyQuestWidget* const> Widgets() const;
	/// The card of a quest; null when none.
	DailyQuestWidget* WidgetOf(const std::string& questId) const;

	void OnClickClaim(DailyQuestWidget* widget);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void CreateWidgets();
	void ReleaseWidgets();
	void OnQuestScored(std::string questId, int32_t pointsGained, int32_t pointsUpdated);
	void OnQuestsRolled();
	void OnRewardClaimed(std::string questId);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::DailyQuestsModule> dailyQuests;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<DailyQuestWidget>> pool;
	std::map<std::string, DailyQuestWidget*> widgetsInstances;
	std::map<const DailyQuestWidget*, std::string> widgetsIds;
};

} // namespace Zarnok::UI
