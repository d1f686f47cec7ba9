/*
 * Supplies the engine with the list of game modules and builds the core from a profile, the
 * definitions and the engine options. A module class missing from Types() is not offered to the
 * engine.
 */
#include "shared_logic/modules/game/GameLogicCore.h"

#include <vector>

namespace TavrikLib::SharedLogic
{

std::span<const SharedLogicBase::ModuleType> GameModules::Types()
{
	using SharedLogicBase::ModuleType;
	// Built once, on the first call. The order is alphabetical, not by dependency: ShopModule
	// stands before the SuppliesModule it uses. The premium shop entry also names its base,
	// PremiumShopModule, which is listed separately too.
	static const std::vector<ModuleType> types{
		ModuleType::Of<Modules::BestiaryModule>(),
		ModuleType::Of<Modules::CommonModule>(),
		ModuleType::Of<Modules::CraftModule>(),
		ModuleType::Of<Modules::CurrencyModule>(),
		ModuleType::Of<Modules::DailyQuestsModule>(),
		ModuleType::Of<Modules::DailyRewardsModule>(),
		ModuleType::Of<Modules::DisassemblingModule>(),
		ModuleType::Of<Modules::EquipmentModule>(),
		ModuleType::Of<Modules::GameStatisticModule>(),
		ModuleType::Of<Modules::ItemsRoutingModule>(),
		ModuleType::Of<Modules::MatchResultsModule>(),
		ModuleType::Of<Modules::MercsModule>(),
		ModuleType::Of<Modules::MetaModule>(),
		ModuleType::Of<Modules::PremiumShopModule>(),
		ModuleType::Of<Modules::ProductsModule>(),
		ModuleType::Of<Modules::ProgressionModule>(),
		ModuleType::Of<Modules::RadiationModule>(),
		ModuleType::Of<Modules::RandomModule>(),
		ModuleType::Of<Modules::SettingsModule>(),
		ModuleType::Of<Modules::ShopModule>(),
		ModuleType::Of<Modules::SuppliesModule>(),
		ModuleType::Of<Modules::UserIdentityModule>(),
		ModuleType::Of<Modules::ZarnokPremiumShopModule, Modules::PremiumShopModule>(),
	};
	// The span refers to the static vector, so it stays valid after the return.
	return types;
}

SharedLogicCore::SharedLogicCore(S::UserProfile state, Zarnok::Definitions defs,
                                 SharedLogicBase::EngineOptions engineOptions)
	: SharedLogicCoreOf(std::move(state), std::move(defs), engineOptions)
{
}

SharedLogicCore::~SharedLogicCore() = default;

std::unique_ptr<SharedLogicBase::ISharedLogic> CreateSharedLogicCore(S::UserProfile state, Zarnok::Definitions defs,
                                                                     SharedLogicBase::EngineOptions engineOptions)
{
	// State and definitions are taken by value and moved on, sparing copies of both. Exceptions
	// from the constructor pass through to the caller.
	return std::make_unique<SharedLogicCore>(std::move(state), std::move(defs), engineOptions);
}

} // namespace TavrikLib::SharedLogic
