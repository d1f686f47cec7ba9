#pragma once

namespace DependencyInjectionCore
{
class Container;
}

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{

class Definitions;

/// The start-up's registrations of the stats, equipment and settings services in the root container.
struct CombatServices
{
	/// The settings step, after the signal bus is registered: registers a DefaultSettingsSetter as
	/// IDefaultSettingsSetter, then a SettingsManager (which writes the first-run values) as ISettingsManager.
	/// Fails the assertion when the container has no signal bus.
	static void RegisterSettings(DependencyInjectionCore::Container& container);
	/// The data step, after the definitions are loaded: registers one StatsManager.
	static void RegisterStats(DependencyInjectionCore::Container& container);
	/// The equipment step: registers a BuffsManager, then an EquipmentManager over the StatsManager registered
	/// before (assertion when there is none). Borrows definitions and localization, which outlive the container's
	/// use of them.
	static void RegisterEquipment(DependencyInjectionCore::Container& container, const Definitions& definitions,
	                              const TavrikLib::Localization::ILocalization& localization);
};

} // namespace Zarnok
