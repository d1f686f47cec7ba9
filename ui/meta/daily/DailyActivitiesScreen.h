#pragma once

#include "platform/core/Component.h"
#include "platform/core/Gradient.h"
#include "platform/core/Handle.h"
#include "shared_logic/modules/DailyRewardsModule.h"
#include "ui/meta/AScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui
{
class Graphic;
class Text;
class Toggle;
} // namespace platform::ui

namespace TavrikLib::SharedLogic::Modules
{
class DailyQuestsModule;
}

namespace Zarnok::UI
{

/// The daily quests and the daily rewards behind two tabs (the main menu's Daily button opens it through the
/// flow controller).
class DailyActivitiesScreen final : public AScreen
{
};

/// The look of a tab of the daily activities screen and its badge. The tab's toggle (members of the toggles
/// parent's ToggleGroup) tints the graphics and shows the tab's page while on.
class DailyActivityToggleDisplay final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Toggle> toggle;
	platform::core::Handle<platform::core::SceneObject> page;
	std::vector<platform::core::Handle<platform::ui::Graphic>> graphics;
	/// At 0 when off, at 1 when on.
	platform::core::Gradient graphicsColors;
	/// The badge.
	platform::core::Handle<platform::core::SceneObject> notificationPivot;
	platform::core::Handle<platform::ui::Text> notificationText;

	void DisplayState(bool isOn);
	/// "!" for a count of 0 or less, else the count; the badge is shown.
	void DisplayNotification(int32_t count);
	void ClearNotification();

protected:
	void Awake() override;
	void OnDestroy() override;
};

/// The quests tab's badge: "!" for a roll not inspected yet, else the number of rewards to claim, else hidden.
class DailyQuestsToggle final : public platform::core::Component
{
public:
	platform::core::Handle<DailyActivityToggleDisplay> display;

	void UpdateNotification();

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnRewardClaimed(std::string questId);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::DailyQuestsModule> dailyQuests;
};

/// The rewards tab's badge: the number of days to claim, hidden without one.
class DailyRewardsToggle final : public platform::core::Component
{
public:
	platform::core::Handle<DailyActivityToggleDisplay> display;

	void UpdateNotification();

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnRewardStateChanged(int32_t dayIndex, TavrikLib::SharedLogic::Modules::DailyRewardState state);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::DailyRewardsModule> dailyRewards;
};

} // namespace Zarnok::UI
