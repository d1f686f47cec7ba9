/*
 * Gives module tests a running logic core on a small fixed catalogue, and ways to read what it
 * did. A test constructs a Session, which points the command facade at its own core, then sends
 * commands through SharedLogicCommand and inspects module state, encoded bytes or the lines
 * gathered by EventLog. The facade setting is shared by the whole process, so sessions have to
 * follow one another: a second one takes the facade over, and the end of either clears it. An
 * EventLog needs an existing session and must stay alive while that session can still raise
 * events.
 */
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
#include "tests/fixtures/shared_logic/FixtureModules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// A logic core over the real modules of this folder; the command list's other modules are fixture stand-ins
/// that the core does not create.
namespace ModulesTest
{

namespace M = TavrikLib::SharedLogic::Modules;

// The module set handed to SharedLogicCoreOf: the aliases give it class names, while Types() lists
// what is registered. RandomModule and ProductsModule appear only in Types(), and tests still
// reach them through Session::Module.
struct TestModules
{
	using MatchResultsModule = M::MatchResultsModule;
	using BestiaryModule = M::BestiaryModule;
	using CommonModule = M::CommonModule;
	using CraftModule = M::CraftModule;
	using DailyQuestsModule = M::DailyQuestsModule;
	using DailyRewardsModule = M::DailyRewardsModule;
	using DisassemblingModule = M::DisassemblingModule;
	using ZarnokPremiumShopModule = M::ZarnokPremiumShopModule;
	using EquipmentModule = M::EquipmentModule;
	using GameStatisticModule = M::GameStatisticModule;
	using ItemsRoutingModule = M::ItemsRoutingModule;
	using CurrencyModule = M::CurrencyModule;
	using MercsModule = M::MercsModule;
	using MetaModule = M::MetaModule;
	using PremiumShopModule = M::PremiumShopModule;
	using ProgressionModule = M::ProgressionModule;
	using RadiationModule = M::RadiationModule;
	using SettingsModule = M::SettingsModule;
	using ShopModule = M::ShopModule;
	using SuppliesModule = M::SuppliesModule;
	using UserIdentityModule = M::UserIdentityModule;

	static std::span<const TavrikLib::SharedLogicBase::ModuleType> Types()
	{
		using TavrikLib::SharedLogicBase::ModuleType;
		// Static because the returned span points into this vector and must stay valid after the
		// call. The last row pairs ZarnokPremiumShopModule with PremiumShopModule: a claim sent
		// through the PremiumShopModule facade ends up in the derived module's state, and the
		// new-profile test finds a state under the derived name only.
		static const std::vector<ModuleType> types{ModuleType::Of<M::BestiaryModule>(),
		                                           ModuleType::Of<M::CommonModule>(),
		                                           ModuleType::Of<M::CraftModule>(),
		                                           ModuleType::Of<M::CurrencyModule>(),
		                                           ModuleType::Of<M::DailyQuestsModule>(),
		                                           ModuleType::Of<M::DailyRewardsModule>(),
		                                           ModuleType::Of<M::DisassemblingModule>(),
		                                           ModuleType::Of<M::EquipmentModule>(),
		                                           ModuleType::Of<M::GameStatisticModule>(),
		                                           ModuleType::Of<M::ItemsRoutingModule>(),
		                                           ModuleType::Of<M::MatchResultsModule>(),
		                                           ModuleType::Of<M::MercsModule>(),
		                                           ModuleType::Of<M::MetaModule>(),
		                                           ModuleType::Of<M::RandomModule>(),
		                                           ModuleType::Of<M::SettingsModule>(),
		                                           ModuleType::Of<M::ShopModule>(),
		                                           ModuleType::Of<M::SuppliesModule>(),
		                                           ModuleType::Of<M::UserIdentityModule>(),
		                                           ModuleType::Of<M::ProductsModule>(),
		                                           ModuleType::Of<M::ProgressionModule>(),
		                                           ModuleType::Of<M::RadiationModule>(),
		                                           ModuleType::Of<M::PremiumShopModule>(),
		                                           ModuleType::Of<M::ZarnokPremiumShopModule, M::PremiumShopModule>()};
		return types;
	}
};

using Core = TavrikLib::SharedLogic::SharedLogicCoreOf<TestModules, Zarnok::Definitions>;

inline Zarnok::ItemDef Item(const char* id, Zarnok::ItemType type)
{
	// Fields other than the id and the type keep their defaults.
	Zarnok::ItemDef def;
	def.Id = id;
	def.ItemType = type;
	return def;
}

/// Soft and hard currency, the aid kit (and its shop product at 50 soft), a buff without storage and a rifle item
/// without range weapon row. Start items: 100 soft and 1 aid kit. Premium items: "Chest_Small" for 10 hard
/// (100 soft and a stim), and "Pack_Gems" (50 + 25 hard) and "Pack_Bonus" (10 soft), both claimed as "sku.gems".
/// Ranks at 0, 100 and 300 points; "Map_Outskirts" unlocked by default, "Map_Factory" not.
inline Zarnok::Definitions SampleDefinitions()
{
	Zarnok::Definitions defs;
	defs.ItemDefs = {
		Item("Currency_Soft", Zarnok::ItemType::Currency), Item("Currency_Hard", Zarnok::ItemType::Currency),
		Item("Supply_AidKit", Zarnok::ItemType::Supply),   Item("Supply_Stim", Zarnok::ItemType::Supply),
		Item("Buff_Speed", Zarnok::ItemType::Buff),        Item("Weapon_Rifle", Zarnok::ItemType::RangeWeapon)};
	// The item ids here and in the lists below refer to rows of ItemDefs, so a renamed item has to
	// change in each list that uses it.
	defs.CurrencyDefs = {{Zarnok::CurrencyType::Soft, "Currency_Soft"}, {Zarnok::CurrencyType::Hard, "Currency_Hard"}};
	defs.SupplyDefs = {Zarnok::SupplyDef{"Supply_AidKit", Zarnok::SupplyType::AidKit, false},
	                   Zarnok::SupplyDef{"Supply_Stim", Zarnok::SupplyType::AidKit, false}};
	defs.ShopProductDefs = {Zarnok::ShopProductDef{"Product_AidKit", 50, 0, Zarnok::ShopProductType::Supply_Product}};
	defs.StartItemDefs = {{"Currency_Soft", 100}, {"Supply_AidKit", 1}};
	// Each row holds product, item, lowest and highest count. Rows of one product need not be
	// adjacent: Product_Gems has a fixed 50 and a separate 0 to 25, so its highest grant is 75
	// hard in two rows.
	defs.ProductComponentDefs = {{"Product_SmallChest", "Currency_Soft", 50, 100},
	                             {"Product_SmallChest", "Supply_Stim", 1, 1},
	                             {"Product_Gems", "Currency_Hard", 50, 50},
	                             {"Product_Bonus", "Currency_Soft", 10, 10},
	                             {"Product_Gems", "Currency_Hard", 0, 25}};
	// Both packs carry the same sku, so a single claim grants 75 hard and 10 soft. The chest is
	// the one item with a price in hard currency, 10.
	defs.PremiumItemDefs = {{"Chest_Small", "", 10, "Product_SmallChest", "", "", ""},
	                        {"Pack_Gems", "sku.gems", 0, "Product_Gems", "", "", ""},
	                        {"Pack_Bonus", "sku.gems", 0, "Product_Bonus", "", "", ""}};
	defs.RankDefs = {{"Rank_Recruit", 0, "", ""}, {"Rank_Scout", 100, "", ""}, {"Rank_Stalker", 300, "", ""}};
	defs.MapDefs = {{"Map_Outskirts", "Outskirts", true, false, 2}, {"Map_Factory", "Factory", false, false, 5}};
	// Stays after the last list: rows added later would not be there when it runs.
	defs.OnAfterDeserialize();
	return defs;
}

/// A profile whose player id is the bytes 00 01 .. 0b followed by `lastFour`.
inline S::UserProfile ProfileOf(std::array<uint8_t, 4> lastFour)
{
	S::UserProfile profile;
	std::vector<uint8_t> id;
	// Twelve counted bytes and the four given ones make an id of 16 bytes.
	for (uint8_t index = 0; index < 12; ++index)
	{
		id.push_back(index);
	}
	id.insert(id.end(), lastFour.begin(), lastFour.end());
	profile.UserId = id;
	return profile;
}

/// A core with the facade wired to it through a direct executor; the facade is unset again on destruction.
struct Session
{
	// The defaults give a release engine on the sample data; pass allowDevelopment as true for
	// commands that act only on a debug engine.
	explicit Session(S::UserProfile profile = ProfileOf({0x12, 0x34, 0x56, 0x78}),
	                 Zarnok::Definitions defs = SampleDefinitions(), bool allowDevelopment = false)
		: core(std::move(profile), std::move(defs), TavrikLib::SharedLogicBase::EngineOptions{allowDevelopment})
		, executor(core)
	{
		// Done in the body, when both members exist, so the facade never holds an executor that is
		// still being built.
		SharedLogicCommand::SetCommandExecutor(&executor);
		// The start items' events stay queued after the default states; deliver them before the test listens.
		core.OnExecuteScheduled().Raise();
	}
	// Runs before the members are destroyed, so the facade lets go of the executor while it is
	// still alive.
	~Session() { SharedLogicCommand::SetCommandExecutor(nullptr); }
	// A copy would have its own executor while the facade kept the first one, and whichever ended
	// first would unset it. Moves are ruled out as well, so a helper can return a Session only as
	// a freshly constructed value, and a test that needs to hand one around keeps it in a
	// unique_ptr.
	Session(const Session&) = delete;
	Session& operator=(const Session&) = delete;

	// T has to be registered in TestModules::Types(), because the pointer from the core is
	// dereferenced without a check.
	template <class T>
	T& Module()
	{
		return *core.GetModule<T>();
	}

	// Declared before the executor, which is constructed from it; swapping the two would hand over
	// a core that does not exist yet.
	Core core;
	Fixture::DirectExecutor executor;
};

// The ToText overloads turn event arguments into log text. An event with a new argument type needs
// an overload here, above Watch, since the template finds functions of this namespace only if they
// are declared before it.
inline std::string ToText(const std::string& value)
{
	return value;
}
inline std::string ToText(int32_t value)
{
	return std::to_string(value);
}
inline std::string ToText(Zarnok::CurrencyType value)
{
	// Any value other than Soft prints as Hard.
	return value == Zarnok::CurrencyType::Soft ? "Soft" : "Hard";
}
inline std::string ToText(const M::ItemAddResult& value)
{
	// Absent ids print as null: item "ab" without a second id, count 3, delta 2 and success gives
	// {ab,null,3,2,true}.
	return "{" + value.ItemId.value_or("null") + "," + value.AllocadedId.value_or("null") + "," +
	       std::to_string(value.Count) + "," + std::to_string(value.Delta) + "," + (value.Success ? "true" : "false") +
	       "}";
}
inline std::string ToText(const std::vector<M::ItemData>& items)
{
	std::string text = "[";
	for (const M::ItemData& item : items)
	{
		// A length above 1 means an item already follows the bracket, so the comma goes in from
		// the second item on: [Currency_Soft 66,Supply_Stim 1]. An empty list gives [].
		text += (text.size() > 1 ? "," : "") + item.ItemId.value_or("null") + " " + std::to_string(item.Count);
	}
	return text + "]";
}

/// Every event of the session's modules, as "Name(arg, arg)" lines in delivery order.
struct EventLog
{
	// The log starts empty even though start items were granted, because the Session constructor
	// has already delivered their events. Events not subscribed here, such as the premium shop's,
	// are added by calling Watch on them.
	explicit EventLog(Session& session)
	{
		auto& routing = session.Module<M::ItemsRoutingModule>();
		Watch(routing.OnItemChanged, "OnItemChanged");
		Watch(routing.OnItemAdded, "OnItemAdded");
		Watch(routing.OnItemRemoved, "OnItemRemoved");
		auto& currency = session.Module<M::CurrencyModule>();
		Watch(currency.OnCurrencyChanged, "OnCurrencyChanged");
		Watch(currency.OnCurrencyAdded, "OnCurrencyAdded");
		auto& supplies = session.Module<M::SuppliesModule>();
		Watch(supplies.OnSupplyAdded, "OnSupplyAdded");
		Watch(supplies.OnSupplyRemoved, "OnSupplyRemoved");
		Watch(supplies.OnSupplyUsed, "OnSupplyUsed");
		Watch(supplies.onMoneySpent, "onMoneySpent");
		Watch(session.Module<M::UserIdentityModule>().onNicknameChanged, "onNicknameChanged");
		Watch(session.Module<M::GameStatisticModule>().FirstSessionToday, "FirstSessionToday");
	}

	/// The lines so far, then cleared.
	std::vector<std::string> Take() { return std::exchange(Lines, {}); }

	// Grows across commands until Take() empties it, so a test that checks a single step calls
	// Take() before that step.
	std::vector<std::string> Lines;

	/// Logs the event's calls too (for a module's own events).
	template <class... A>
	void Watch(TavrikLib::SharedLogicBase::ScheduledAction<A...>& event, const std::string& name)
	{
		using Handler = typename TavrikLib::SharedLogicBase::ScheduledAction<A...>::Handler;
		// The handler keeps its own copy of the name, as the parameter may be gone when the event
		// fires. It holds the log by address, so the log must not be moved or copied while
		// subscribed.
		event.Subscribe(Handler::FromCallable(
			[this, name](const A&... args)
			{
				// The fold runs left to right and puts a separator before each argument but the
				// first: Soft and 100 give "Name(Soft, 100)". Without arguments the result is
				// "Name()".
				std::string text = name + "(";
				bool first = true;
				((text += (first ? "" : ", ") + ToText(args), first = false), ...);
				Lines.push_back(text + ")");
			}));
	}
};

/// The state bytes of module T as the profile stores them.
template <class T>
std::vector<uint8_t> StateBytes(Session& session)
{
	// Asks the module itself, so the profile need not be brought up to date first.
	return session.Module<T>().SerializedState();
}

/// (module name, state bytes) of every module, in module order: equal before and after a command that changed
/// nothing.
inline std::vector<std::pair<std::string, std::optional<std::vector<uint8_t>>>> AllStateBytes(Session& session)
{
	// Called for its effect on the profile, and the returned bytes are dropped: the loop below
	// reads the module states from the profile, not from the modules.
	session.core.SerializedState();
	std::vector<std::pair<std::string, std::optional<std::vector<uint8_t>>>> states;
	for (const auto& [name, bytes] : *session.core.Profile().ModulesDict)
	{
		// The bytes are copied, so a snapshot keeps its values when later commands change the
		// profile. A module without stored bytes stays in the list as an empty optional.
		states.emplace_back(name, bytes);
	}
	return states;
}

} // namespace ModulesTest
