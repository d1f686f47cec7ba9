#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/runtime/Ticks.h"
#include "shared_logic/modules/DailyRewardsModule.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TavrikLib::Backend
{
class ITimeProvider;
}

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace TavrikLib::SharedLogic::Modules
{
class DailyQuestsModule;
}

namespace platform::ui
{
class Text;
}

namespace Zarnok::UI
{

/// The line under a daily list: a count of rewards to claim, or a countdown to the coming midnight of server time
/// (rewritten when its minute changes). At midnight the countdown rolls over to the next midnight and the line is
/// worked out again. Subclasses choose the line; the clock is the root container's ITimeProvider when one is
/// registered, else the server-synchronised time. Main thread.
class DailyHint : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Text> hintText;
	platform::math::Color hintHighlightColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

	/// The time left to the coming midnight as the hint last wrote it.
	platform::runtime::TimeSpan NextRefreshTimeSpan() const { return timeSpan; }

protected:
	void Awake() override;
	void OnEnable() override;
	void Update() override;

	/// Works out the mode and writes the line.
	virtual void UpdateMode() = 0;
	/// The line counts down while in this mode.
	virtual bool IsCountingDown() const = 0;

	/// The key, localised, as a format of value wrapped in the highlight colour.
	std::string Highlighted(const std::string& key, const std::string& value) const;
	/// "TimeFormat" with the hours and minutes left.
	std::string Countdown() const;
	std::string Text(const std::string& key) const;
	void Write(const std::string& text);

	std::shared_ptr<TavrikLib::Localization::ILocalization> localization;

private:
	void RestartCountdown();

	std::shared_ptr<TavrikLib::Backend::ITimeProvider> clock;
	platform::runtime::DateTime target;
	platform::runtime::TimeSpan timeSpan;
};

/// The daily quests' line: "HintMode_AnyAvailable" with the number of rewards to claim, else
/// "HintMode_AwaitingRefresh" with the time to the next roll.
class DailyQuestsHint final : public DailyHint
{
public:
	enum class HintMode : int32_t
	{
		AnyAvailable = 0,
		AwaitingRefresh = 1,
	};

	HintMode Mode() const { return hintMode; }

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;
	void UpdateMode() override;
	bool IsCountingDown() const override { return hintMode == HintMode::AwaitingRefresh; }

private:
	void OnRewardClaimed(std::string questId);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::DailyQuestsModule> dailyQuests;
	HintMode hintMode = HintMode::AnyAvailable;
};

/// The daily rewards' line: "HintMode_AnyAvailable" with the number of days to claim, "HintMode_NextIsLocked" with
/// the time to the next unlock, or "HintMode_AllComplete".
class DailyRewardsHint final : public DailyHint
{
public:
	enum class HintMode : int32_t
	{
		AnyAvailable = 0,
		NextIsLocked = 1,
		AllComplete = 2,
	};

	HintMode Mode() const { return hintMode; }

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;
	void UpdateMode() override;
	bool IsCountingDown() const override { return hintMode == HintMode::NextIsLocked; }

private:
	void OnRewardStateChanged(int32_t dayIndex, TavrikLib::SharedLogic::Modules::DailyRewardState state);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::DailyRewardsModule> dailyRewards;
	HintMode hintMode = HintMode::AnyAvailable;
};

} // namespace Zarnok::UI
