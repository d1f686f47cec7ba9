#pragma once

#include "shared_logic/engine/core/SharedLogicCore.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/BestiaryModule.h"
#include "shared_logic/modules/CommonModule.h"
#include "shared_logic/modules/CraftModule.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shared_logic/modules/DailyRewardsModule.h"
#include "shared_logic/modules/DisassemblingModule.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/GameStatisticModule.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/MatchResultsModule.h"
#include "shared_logic/modules/MercsModule.h"
#include "shared_logic/modules/MetaModule.h"
#include "shared_logic/modules/PremiumShopModule.h"
#include "shared_logic/modules/ProductsModule.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "shared_logic/modules/RadiationModule.h"
#include "shared_logic/modules/RandomModule.h"
#include "shared_logic/modules/SettingsModule.h"
#include "shared_logic/modules/ShopModule.h"
#include "shared_logic/modules/SuppliesModule.h"
#include "shared_logic/modules/UserIdentityModule.h"
#include "shared_logic/modules/ZarnokPremiumShopModule.h"

#include <memory>
#include <span>

namespace TavrikLib::SharedLogic
{

/// The game's module set: one member type per module of the command list, and every module the core creates.
struct GameModules
{
	using MatchResultsModule = Modules::MatchResultsModule;
	using BestiaryModule = Modules::BestiaryModule;
	using CommonModule = Modules::CommonModule;
	using CraftModule = Modules::CraftModule;
	using DailyQuestsModule = Modules::DailyQuestsModule;
	using DailyRewardsModule = Modules::DailyRewardsModule;
	using DisassemblingModule = Modules::DisassemblingModule;
	using ZarnokPremiumShopModule = Modules::ZarnokPremiumShopModule;
	using EquipmentModule = Modules::EquipmentModule;
	using GameStatisticModule = Modules::GameStatisticModule;
	using ItemsRoutingModule = Modules::ItemsRoutingModule;
	using CurrencyModule = Modules::CurrencyModule;
	using MercsModule = Modules::MercsModule;
	using MetaModule = Modules::MetaModule;
	using PremiumShopModule = Modules::PremiumShopModule;
	using ProgressionModule = Modules::ProgressionModule;
	using RadiationModule = Modules::RadiationModule;
	using SettingsModule = Modules::SettingsModule;
	using ShopModule = Modules::ShopModule;
	using SuppliesModule = Modules::SuppliesModule;
	using UserIdentityModule = Modules::UserIdentityModule;

	/// Every module class with its base classes; the engine orders and filters them.
	static std::span<const SharedLogicBase::ModuleType> Types();
};

/// The game's logic core: every game module over the definitions catalogue (with its CommonSettings).
class SharedLogicCore final : public SharedLogicCoreOf<GameModules, Zarnok::Definitions>
{
public:
	/// Throws what the engine's constructor throws (undecodable stored states, data a module refuses).
	SharedLogicCore(S::UserProfile state, Zarnok::Definitions defs, SharedLogicBase::EngineOptions engineOptions);
	~SharedLogicCore() override;
};

/// The core seen through its interface, for code that needs no module access (the backend stand-in, tools).
std::unique_ptr<SharedLogicBase::ISharedLogic> CreateSharedLogicCore(S::UserProfile state, Zarnok::Definitions defs,
                                                                     SharedLogicBase::EngineOptions engineOptions);

} // namespace TavrikLib::SharedLogic
