/*
 * Builds the settings, stats and equipment services and registers them in the container as shared
 * instances. Later services receive earlier ones through their constructors, so the steps depend
 * on order: the signal bus comes before the settings, and the stats before the equipment. The
 * assertions report a step that runs too early.
 */
#include "match/combat/CombatServices.h"

#include "libs/utils/D.h"
#include "match/combat/BuffsManager.h"
#include "match/combat/DefaultSettingsSetter.h"
#include "match/combat/EquipmentManager.h"
#include "match/combat/SettingsManager.h"
#include "match/combat/StatsManager.h"
#include "shell/core/Container.h"
#include "shell/core/SignalBus.h"

#include <memory>

namespace Zarnok
{

void CombatServices::RegisterSettings(DependencyInjectionCore::Container& container)
{
	auto defaults = std::make_shared<DefaultSettingsSetter>();
	container.RegisterInstance<IDefaultSettingsSetter>(defaults);
	std::shared_ptr<Kuv::SignalBus::SignalBus> signalBus = container.Resolve<Kuv::SignalBus::SignalBus>();
	D::Assert(signalBus != nullptr, "Register the signal bus before the settings");
	// The manager gets the same defaults object that was registered above, not a second one.
	container.RegisterInstance<ISettingsManager>(std::make_shared<SettingsManager>(std::move(signalBus), defaults));
}

void CombatServices::RegisterStats(DependencyInjectionCore::Container& container)
{
	container.RegisterInstance<StatsManager>(std::make_shared<StatsManager>());
}

void CombatServices::RegisterEquipment(DependencyInjectionCore::Container& container, const Definitions& definitions,
                                       const TavrikLib::Localization::ILocalization& localization)
{
	std::shared_ptr<StatsManager> statsManager = container.Resolve<StatsManager>();
	D::Assert(statsManager != nullptr, "Register the StatsManager before the equipment");
	auto buffsManager = std::make_shared<BuffsManager>(definitions, localization);
	// Registered before the pointer is moved into the EquipmentManager below; after that move this
	// local is empty.
	container.RegisterInstance<BuffsManager>(buffsManager);
	container.RegisterInstance<EquipmentManager>(
		std::make_shared<EquipmentManager>(std::move(statsManager), std::move(buffsManager), definitions));
}

} // namespace Zarnok
