#pragma once

#include "shared_logic/modules/DailyRewardsModule.h"
#include "shared_logic/modules/EquipmentRecords.h"
#include "ui/framework/widgets/Crumb.h"

#include <memory>
#include <string>

namespace TavrikLib::SharedLogic::Modules
{
class BestiaryModule;
class DailyQuestsModule;
class EquipmentModule;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok::UI
{

/// Badges on menu buttons that count what waits behind them. Each takes its module from the root container when it
/// wakes, shows its count when enabled and recounts on the module's events until disabled (a disabled badge
/// misses them and recounts when enabled again). Without its module a badge shows nothing. Main thread.

/// Unseen owned equipment plus unseen owned weapon modules.
class EquipmentCrumb final : public Crumb
{
public:
	void ShowCrumbs() override;

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnEquipmentAdded(std::string allocatedId, TavrikLib::SharedLogic::Modules::SlotType slot);
	void OnWeaponModuleAdded(std::string allocatedId, std::string defId);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::EquipmentModule> module;
};

/// Unseen owned weapon modules.
class WeaponModulesCrumb final : public Crumb
{
public:
	void ShowCrumbs() override;

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnWeaponModuleAdded(std::string allocatedId, std::string defId);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::EquipmentModule> module;
};

/// Completed daily quests whose reward is not claimed; recounted on completion, on a claim and on a new roll.
class QuestCrumb final : public Crumb
{
public:
	void ShowCrumbs() override;

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnQuestChanged(std::string questId);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::DailyQuestsModule> module;
};

/// Daily rewards that can be claimed.
class RewardsCrumb final : public Crumb
{
public:
	void ShowCrumbs() override;

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnRewardStateChanged(int32_t dayIndex, TavrikLib::SharedLogic::Modules::DailyRewardState state);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::DailyRewardsModule> module;
};

/// Monsters not looked at yet.
class BestiaryCrumb final : public Crumb
{
public:
	void ShowCrumbs() override;

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	std::shared_ptr<TavrikLib::SharedLogic::Modules::BestiaryModule> module;
};

/// Registers the five badges for templates (fields "crumbObj", "crumbsCount", "layoutElement"). Once per process.
struct CrumbTypes
{
	static void Register();

	static constexpr auto Objects = &Crumb::crumbObj;
	static constexpr auto Count = &Crumb::crumbsCount;
	static constexpr auto Layout = &Crumb::layoutElement;
};

} // namespace Zarnok::UI
