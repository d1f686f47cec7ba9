/*
 * Drives the count badges on menu buttons, which share one pattern. Awake fetches the module,
 * OnEnable subscribes to its events and shows a first count, and OnDisable unsubscribes. An event
 * never adjusts a number: it leads to ShowCrumbs, which asks the module for the full count again,
 * so missed or repeated events cannot make a badge drift. The handlers are bound anew for each
 * call, so the lists in OnEnable and OnDisable must name the same events and methods.
 */
#include "ui/meta/BadgeCounters.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/modules/BestiaryModule.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{
namespace
{

namespace Modules = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

// The badge stores the shared pointer, so the module lives at least as long as the badge holds it.
template <class Module>
std::shared_ptr<Module> ModuleFromContainer()
{
	return DependencyInjectionCore::ContainerHolder::Container().Resolve<Module>();
}

/// Subscribes (on) or unsubscribes (off) handler to action.
template <class Action, class Handler>
void Follow(Action& action, const Handler& handler, bool on)
{
	on ? action.Subscribe(handler) : action.Unsubscribe(handler);
}

// The three fields belong to the Crumb base, so one template registers any badge type under the
// same field names.
template <class Badge>
void RegisterBadge(const char* name, const char* fullName)
{
	platform::core::DocumentTypes::RegisterComponent<Badge>(name, fullName)
		.Field("crumbObj", CrumbTypes::Objects)
		.Field("crumbsCount", CrumbTypes::Count)
		.Field("layoutElement", CrumbTypes::Layout);
}

} // namespace

void EquipmentCrumb::Awake()
{
	module = ModuleFromContainer<Modules::EquipmentModule>();
}

// A new event added here needs its counterpart in OnDisable, or a disabled badge would go on being
// called.
void EquipmentCrumb::OnEnable()
{
	if (module != nullptr)
	{
		Follow(module->OnEquipmentAdded, BindMethod<&EquipmentCrumb::OnEquipmentAdded>(this), true);
		Follow(module->OnWeaponModuleAdded, BindMethod<&EquipmentCrumb::OnWeaponModuleAdded>(this), true);
		// This event can be bound straight to ShowCrumbs, while the two above pass arguments and
		// need a small adapter method.
		Follow(module->OnItemSetSeen, BindMethod<&EquipmentCrumb::ShowCrumbs>(this), true);
	}
	// Runs without a module too, and then passes a count of zero.
	ShowCrumbs();
}

void EquipmentCrumb::OnDisable()
{
	if (module != nullptr)
	{
		Follow(module->OnEquipmentAdded, BindMethod<&EquipmentCrumb::OnEquipmentAdded>(this), false);
		Follow(module->OnWeaponModuleAdded, BindMethod<&EquipmentCrumb::OnWeaponModuleAdded>(this), false);
		Follow(module->OnItemSetSeen, BindMethod<&EquipmentCrumb::ShowCrumbs>(this), false);
	}
}

void EquipmentCrumb::ShowCrumbs()
{
	// With 3 unseen pieces of equipment and 2 unseen weapon modules the badge gets 5.
	DoShowCrumbs(module != nullptr ? module->NewItemsCount() + module->NewModulesCount() : 0);
}

// Both arguments are dropped, because the recount covers all slots and does not depend on which
// item arrived.
void EquipmentCrumb::OnEquipmentAdded(std::string /*allocatedId*/, Modules::SlotType /*slot*/)
{
	ShowCrumbs();
}

void EquipmentCrumb::OnWeaponModuleAdded(std::string /*allocatedId*/, std::string /*defId*/)
{
	ShowCrumbs();
}

void WeaponModulesCrumb::Awake()
{
	module = ModuleFromContainer<Modules::EquipmentModule>();
}

// New equipment is not followed here, since it cannot change a count of weapon modules alone. The
// seen event is shared with equipment, so some recounts give the same number as before.
void WeaponModulesCrumb::OnEnable()
{
	if (module != nullptr)
	{
		Follow(module->OnWeaponModuleAdded, BindMethod<&WeaponModulesCrumb::OnWeaponModuleAdded>(this), true);
		Follow(module->OnItemSetSeen, BindMethod<&WeaponModulesCrumb::ShowCrumbs>(this), true);
	}
	ShowCrumbs();
}

void WeaponModulesCrumb::OnDisable()
{
	if (module != nullptr)
	{
		Follow(module->OnWeaponModuleAdded, BindMethod<&WeaponModulesCrumb::OnWeaponModuleAdded>(this), false);
		Follow(module->OnItemSetSeen, BindMethod<&WeaponModulesCrumb::ShowCrumbs>(this), false);
	}
}

void WeaponModulesCrumb::ShowCrumbs()
{
	// This is the second part of the sum EquipmentCrumb shows, so one new weapon module raises
	// both badges by one.
	DoShowCrumbs(module != nullptr ? module->NewModulesCount() : 0);
}

void WeaponModulesCrumb::OnWeaponModuleAdded(std::string /*allocatedId*/, std::string /*defId*/)
{
	ShowCrumbs();
}

void QuestCrumb::Awake()
{
	module = ModuleFromContainer<Modules::DailyQuestsModule>();
}

void QuestCrumb::OnEnable()
{
	if (module != nullptr)
	{
		// A claim and a new roll change the count too, not only a completion.
		Follow(module->onQuestCompleted, BindMethod<&QuestCrumb::OnQuestChanged>(this), true);
		Follow(module->onRewardClaimed, BindMethod<&QuestCrumb::OnQuestChanged>(this), true);
		// A roll carries no quest id, so it goes directly to ShowCrumbs.
		Follow(module->onQuestsRolled, BindMethod<&QuestCrumb::ShowCrumbs>(this), true);
	}
	ShowCrumbs();
}

void QuestCrumb::OnDisable()
{
	if (module != nullptr)
	{
		// OnQuestChanged was subscribed to two events and has to be removed from each of them.
		Follow(module->onQuestCompleted, BindMethod<&QuestCrumb::OnQuestChanged>(this), false);
		Follow(module->onRewardClaimed, BindMethod<&QuestCrumb::OnQuestChanged>(this), false);
		Follow(module->onQuestsRolled, BindMethod<&QuestCrumb::ShowCrumbs>(this), false);
	}
}

void QuestCrumb::ShowCrumbs()
{
	// With 3 quests completed and 1 of them claimed, the count is 2.
	DoShowCrumbs(module != nullptr ? module->GetCompleteUnclaimedQuestsCount() : 0);
}

// Completion and claim both pass a quest id, so one adapter serves both; the id is not needed for
// a full recount.
void QuestCrumb::OnQuestChanged(std::string /*questId*/)
{
	ShowCrumbs();
}

void RewardsCrumb::Awake()
{
	module = ModuleFromContainer<Modules::DailyRewardsModule>();
}

void RewardsCrumb::OnEnable()
{
	if (module != nullptr)
	{
		// One event is enough here because it reports any new state, whether a reward opens or is
		// claimed.
		Follow(module->onRewardStateChanged, BindMethod<&RewardsCrumb::OnRewardStateChanged>(this), true);
	}
	ShowCrumbs();
}

void RewardsCrumb::OnDisable()
{
	if (module != nullptr)
	{
		Follow(module->onRewardStateChanged, BindMethod<&RewardsCrumb::OnRewardStateChanged>(this), false);
	}
}

void RewardsCrumb::ShowCrumbs()
{
	// Rewards in other states are left out: with 2 days available among 7, the badge gets 2.
	DoShowCrumbs(module != nullptr ? module->CountRewardsOfState(Modules::DailyRewardState::Available) : 0);
}

// The new state is not used to add or subtract, since the module already holds the states of all
// days.
void RewardsCrumb::OnRewardStateChanged(int32_t /*dayIndex*/, Modules::DailyRewardState /*state*/)
{
	ShowCrumbs();
}

void BestiaryCrumb::Awake()
{
	module = ModuleFromContainer<Modules::BestiaryModule>();
}

void BestiaryCrumb::OnEnable()
{
	if (module != nullptr)
	{
		// Neither event passes arguments, so both call ShowCrumbs without an adapter.
		Follow(module->OnItemAdded, BindMethod<&BestiaryCrumb::ShowCrumbs>(this), true);
		Follow(module->OnItemSetSeen, BindMethod<&BestiaryCrumb::ShowCrumbs>(this), true);
	}
	ShowCrumbs();
}

void BestiaryCrumb::OnDisable()
{
	if (module != nullptr)
	{
		Follow(module->OnItemAdded, BindMethod<&BestiaryCrumb::ShowCrumbs>(this), false);
		Follow(module->OnItemSetSeen, BindMethod<&BestiaryCrumb::ShowCrumbs>(this), false);
	}
}

void BestiaryCrumb::ShowCrumbs()
{
	// An added entry can raise this count and a seen one can lower it, which is why both events
	// are followed.
	DoShowCrumbs(module != nullptr ? module->NewItemsCount() : 0);
}

void CrumbTypes::Register()
{
	// The lambda runs on the first call alone; later calls find the static set and register
	// nothing.
	static const bool registered = []
	{
		RegisterBadge<EquipmentCrumb>("EquipmentCrumb", "Zarnok.UI.EquipmentCrumb");
		RegisterBadge<WeaponModulesCrumb>("WeaponModulesCrumb", "Zarnok.UI.WeaponModulesCrumb");
		RegisterBadge<QuestCrumb>("QuestCrumb", "Zarnok.UI.QuestCrumb");
		RegisterBadge<RewardsCrumb>("RewardsCrumb", "Zarnok.UI.RewardsCrumb");
		RegisterBadge<BestiaryCrumb>("BestiaryCrumb", "Zarnok.UI.BestiaryCrumb");
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
