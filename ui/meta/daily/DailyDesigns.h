#pragma once

#include "libs/utils/ContainerAsset.h"
#include "platform/math/Color.h"
#include "platform/runtime/Enum.h"
#include "shared_logic/modules/DailyRewardsModule.h"

#include <cstdint>
#include <string>

namespace Zarnok::UI
{

enum class DailyQuestWidgetState : int32_t
{
	InProgress = 0,
	RewardAvailable = 1,
	RewardClaimed = 2,
};
ZARNOK_DESCRIBE_ENUM(DailyQuestWidgetState, InProgress, RewardAvailable, RewardClaimed);

/// The look of a quest card in one state.
struct DailyQuestWidgetDesing
{
	DailyQuestWidgetState state = DailyQuestWidgetState::InProgress;
	platform::math::Color backColor = platform::math::Color::White();
	platform::math::Color frameColor = platform::math::Color::White();
	platform::math::Color fillColor = platform::math::Color::White();
	platform::math::Color itemIconColor = platform::math::Color::White();
	platform::math::Color itemTextColor = platform::math::Color::White();
	bool itemGlowEnabled = false;
	bool buttonInteractable = false;
	std::string buttonTextKey;
	platform::math::Color buttonTextColor = platform::math::Color::White();
	platform::math::Color buttonImageColor = platform::math::Color::White();
};

/// The quest cards' looks (the design asset "Singleton/DailyQuestWidgetsDesignsContainer"); the first entry is the
/// default.
class DailyQuestWidgetsDesignsContainer : public OlvernLib::Tools::ContainerScriptableObject<DailyQuestWidgetDesing>
{
public:
	/// Registers the asset and its record as document types (once).
	static void RegisterTypes();
	const DailyQuestWidgetDesing* GetDefault() const override;
	/// The first design of state, else the default. Throws std::runtime_error "Missing '...' matching state '...'!"
	/// when the container is empty.
	const DailyQuestWidgetDesing& Get(DailyQuestWidgetState state) const;
};

/// The look of a daily reward card in one state.
struct DailyRewardWidgetDesign
{
	TavrikLib::SharedLogic::Modules::DailyRewardState state = TavrikLib::SharedLogic::Modules::DailyRewardState::Locked;
	bool enableGlow = false;
	platform::math::Color backColor = platform::math::Color::White();
	platform::math::Color frameColor = platform::math::Color::White();
	platform::math::Color dayTextColor = platform::math::Color::White();
	platform::math::Color infoTextColor = platform::math::Color::White();
	platform::math::Color previewColor = platform::math::Color::White();
	platform::math::Color hintFillColor = platform::math::Color::White();
	std::string hintTextKey;
	/// The inline sprite before the hint text in every state but Available; none when empty.
	std::string hintInlineIcon;
	platform::math::Color hintTextColor = platform::math::Color::White();
};

/// The reward cards' looks (the design asset "Singleton/DailyRewardsWidgetsDesignContainer"); the first entry is
/// the default.
class DailyRewardsWidgetsDesignContainer : public OlvernLib::Tools::ContainerScriptableObject<DailyRewardWidgetDesign>
{
public:
	static void RegisterTypes();
	const DailyRewardWidgetDesign* GetDefault() const override;
	/// As DailyQuestWidgetsDesignsContainer::Get.
	const DailyRewardWidgetDesign& Get(TavrikLib::SharedLogic::Modules::DailyRewardState state) const;
};

} // namespace Zarnok::UI
