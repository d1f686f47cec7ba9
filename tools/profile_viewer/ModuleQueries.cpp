/*
 * Turns const methods of the logic modules into a table of calls that take text arguments and
 * return JSON. MakeQueries lists the methods, and Query deduces module, result and parameter types
 * from each member pointer, composes the parameter text and stores a lambda. When run, the lambda
 * checks the argument count and fetches the module from the logic core it is given. Call then
 * converts the strings with ReadArgument and invokes the method, and ResultJson serialises what
 * comes back.
 */
#include "tools/profile_viewer/ModuleQueries.h"

#include "libs/utils/ParsingUtils.h"
#include "platform/runtime/Enum.h"
#include "platform/runtime/TypeId.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/modules/game/GameLogicCore.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace Zarnok::Tools
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using TavrikLib::SharedLogicBase::ISharedLogic;

// Lets ResultJson tell spans from other results at compile time. This primary template answers no;
// the specialisation below answers yes for any element type and extent.
template <class T>
struct IsSpan : std::false_type
{
};
template <class T, std::size_t N>
struct IsSpan<std::span<T, N>> : std::true_type
{
};

/// A command-line argument as a parameter of type T.
template <class T>
T ReadArgument(const std::string& text)
{
	// An optional string parameter is always given a value here: an empty argument becomes an
	// optional holding an empty string, not std::nullopt.
	if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
	{
		return T(text);
	}
	else if constexpr (std::is_same_v<T, int32_t>)
	{
		bool error = false;
		const int32_t value = OlvernLib::Utilities::ParsingUtils::ParseInt(text, error);
		// ParseInt reports failure through the flag, so the value must not be used before this
		// test.
		if (error)
		{
			throw std::invalid_argument("'" + text + "' is not a whole number");
		}
		return value;
	}
	else
	{
		// A parameter type with no branch here stops the build instead of failing when the query
		// is run. A new type also needs a branch in ParameterName, whose last branch takes any
		// type.
		static_assert(std::is_enum_v<T>, "add a reader for this parameter type");
		const std::optional<T> value = platform::runtime::EnumParse<T>(text, true);
		if (!value)
		{
			throw std::invalid_argument("'" + text + "' is not a " +
			                            std::string(platform::runtime::TypeId::Of<T>().CompilerName()));
		}
		return *value;
	}
}

// Follows the branches of ReadArgument, so the type shown tells the user what text will be
// accepted. An optional string reads as "string", since both are typed the same way.
template <class T>
std::string ParameterName()
{
	if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
	{
		return "string";
	}
	else if constexpr (std::is_same_v<T, int32_t>)
	{
		return "int";
	}
	else
	{
		const std::string_view name = platform::runtime::TypeId::Of<T>().CompilerName();
		// Keeps what follows the last "::". In "A::B::Color" it is found at 4, so the name starts
		// at 6 and "Color" is left; a name without "::" is kept whole.
		const std::size_t colon = name.rfind("::");
		return std::string(colon == std::string_view::npos ? name : name.substr(colon + 2));
	}
}

template <class R>
std::string ResultJson(const R& result)
{
	// A span is copied into a vector and serialised as one. The const of the element type is
	// removed because std::vector cannot hold const elements. The recursion is one level deep, as
	// a vector is not a span.
	if constexpr (IsSpan<R>::value)
	{
		return ResultJson(std::vector<std::remove_const_t<typename R::element_type>>(result.begin(), result.end()));
	}
	else
	{
		const std::vector<uint8_t> json = TavrikLib::UniversalSerializer::TextJsonSerializer().Serialize(result);
		return std::string(json.begin(), json.end());
	}
}

// The type name without its namespaces. UserProfileViewer::Refresh compares it with the names of
// the core's serialisable modules, so a query whose module name differs from those is not offered
// by the viewer.
template <class Module>
std::string ModuleName()
{
	const std::string_view name = platform::runtime::TypeId::Of<Module>().CompilerName();
	const std::size_t colon = name.rfind("::");
	return std::string(colon == std::string_view::npos ? name : name.substr(colon + 2));
}

// Index pairs each parameter type with its argument: for (const std::string&, int32_t) it calls
// ReadArgument<std::string>(arguments[0]) and ReadArgument<int32_t>(arguments[1]). The indexing is
// unchecked, so the caller must have compared the counts first. C++ leaves the evaluation order of
// call arguments open, so with two bad arguments either one may be the one reported.
template <class Module, class R, class... Args, std::size_t... Index>
R Call(const Module& module, R (Module::*method)(Args...) const, std::span<const std::string> arguments,
       std::index_sequence<Index...>)
{
	return (module.*method)(ReadArgument<std::decay_t<Args>>(arguments[Index])...);
}

/// The query `method` of Module under `name`.
template <class Module, class R, class... Args>
ModuleQuery Query(std::string name, R (Module::*method)(Args...) const, std::vector<std::string> parameterNames)
{
	std::string parameters;
	// The comma fold below runs left to right, so index follows the parameters in order and every
	// one but the first gets ", " in front. Types string and int with names "a" and "b" give
	// "string a, int b". Too few names make at() throw std::out_of_range while the table is being
	// built; surplus names are ignored.
	std::size_t index = 0;
	((parameters += (index > 0 ? ", " : "") + ParameterName<std::decay_t<Args>>() + " " + parameterNames.at(index),
	  ++index),
	 ...);
	// Only the member pointer is captured, no module or core, so one entry can be run against
	// different cores.
	return ModuleQuery{ModuleName<Module>(), std::move(name), std::move(parameters),
	                   [method](ISharedLogic& logic, std::span<const std::string> arguments) -> std::string
	                   {
						   // Must come before Call, which indexes the arguments without a bounds
						   // check.
						   if (arguments.size() != sizeof...(Args))
						   {
							   throw std::invalid_argument("takes " + std::to_string(sizeof...(Args)) +
			                                               " argument(s), " + std::to_string(arguments.size()) +
			                                               " given");
						   }
						   // Looked up on each run, because a core may lack the module even though
						   // the query is in the table.
						   const Module* module = logic.GetModule<Module>();
						   if (module == nullptr)
						   {
							   throw std::invalid_argument("the logic core has no " + ModuleName<Module>());
						   }
						   // Serialised before the lambda returns, so a span into the module's
						   // data is not held beyond the run.
						   return ResultJson(Call(*module, method, arguments, std::index_sequence_for<Args...>{}));
					   }};
}

// Each row gives the name users type, the method and its parameter names. The name is plain text
// that nothing compares with the pointer, so a rename must be made in both places. Query accepts
// const member functions only, so a non-const method does not compile here. Names may repeat
// across modules, as NewItemsCount and IsNew do for BestiaryModule and EquipmentModule, but within
// one module the viewer runs the first match.
std::vector<ModuleQuery> MakeQueries()
{
	return {
		Query("GetBestiaryMonsters", &M::BestiaryModule::GetBestiaryMonsters, {}),
		Query("GetExploredMonsters", &M::BestiaryModule::GetExploredMonsters, {}),
		Query("NewItemsCount", &M::BestiaryModule::NewItemsCount, {}),
		Query("MonsterIsExplored", &M::BestiaryModule::MonsterIsExplored, {"monsterId"}),
		Query("AllPartsCollected", &M::BestiaryModule::AllPartsCollected, {"monsterId"}),
		Query("IsNew", &M::BestiaryModule::IsNew, {"monsterId"}),
		Query("GetUnlockedRecipesIdsLazy", &M::CraftModule::GetUnlockedRecipesIdsLazy, {}),
		Query("HasCraftRecipe", &M::CraftModule::HasCraftRecipe, {"itemId"}),
		Query("CanCraftItem", &M::CraftModule::CanCraftItem, {"itemId"}),
		Query("GetCraftIngredients", &M::CraftModule::GetCraftIngredients, {"itemId"}),
		Query("GetCurrencyCount", &M::CurrencyModule::GetCurrencyCount, {"currencyType"}),
		Query("TryGetCurrencyTypeByItemId", &M::CurrencyModule::TryGetCurrencyTypeByItemId, {"itemId"}),
		Query("GetCompleteUnclaimedQuestsCount", &M::DailyQuestsModule::GetCompleteUnclaimedQuestsCount, {}),
		Query("GetQuestState", &M::DailyQuestsModule::GetQuestState, {"id"}),
		Query("GetRewardState", &M::DailyRewardsModule::GetRewardState, {"dayIndex"}),
		Query("AnyRewardsOfState", &M::DailyRewardsModule::AnyRewardsOfState, {"state"}),
		Query("CountRewardsOfState", &M::DailyRewardsModule::CountRewardsOfState, {"state"}),
		Query("ItemIsDisassembleable", &M::DisassemblingModule::ItemIsDisassembleable, {"itemDefId"}),
		Query("GetMaterialStateClone", &M::DisassemblingModule::GetMaterialStateClone, {"itemId"}),
		Query("OwnedEquipmentAllocatedIds", &M::EquipmentModule::OwnedEquipmentAllocatedIds, {}),
		Query("EquippedEquipmentAllocatedIdsLazy", &M::EquipmentModule::EquippedEquipmentAllocatedIdsLazy, {}),
		Query("OwnedModulesAllocatedIds", &M::EquipmentModule::OwnedModulesAllocatedIds, {}),
		Query("NewItemsCount", &M::EquipmentModule::NewItemsCount, {}),
		Query("NewModulesCount", &M::EquipmentModule::NewModulesCount, {}),
		Query("GetDefId", &M::EquipmentModule::GetDefId, {"allocatedId"}),
		Query("IsNew", &M::EquipmentModule::IsNew, {"allocatedId"}),
		Query("IsEquipmentLost", &M::EquipmentModule::IsEquipmentLost, {"allocatedId"}),
		Query("GetFittingWeaponIds", &M::EquipmentModule::GetFittingWeaponIds, {"moduleAllocatedId"}),
		Query("GetItemCount", &M::ItemsRoutingModule::GetItemCount, {"itemId"}),
		Query("ItemDefExist", &M::ItemsRoutingModule::ItemDefExist, {"itemId"}),
		Query("ItemsInMatch", &M::MatchResultsModule::ItemsInMatch, {}),
		Query("DroneChargesCurrent", &M::MatchResultsModule::DroneChargesCurrent, {}),
		Query("DroneChargesLimit", &M::MatchResultsModule::DroneChargesLimit, {}),
		Query("GetDroneLoadCapacity", &M::MatchResultsModule::GetDroneLoadCapacity, {}),
		Query("GetDroneRechargePrice", &M::MatchResultsModule::GetDroneRechargePrice, {}),
		Query("GetDroneRoomCapacity", &M::MatchResultsModule::GetDroneRoomCapacity, {}),
		Query("DroneFlightAvailable", &M::MatchResultsModule::DroneFlightAvailable, {}),
		Query("GetOffersStatesLazy", &M::MercsModule::GetOffersStatesLazy, {}),
		Query("GetOfferState", &M::MercsModule::GetOfferState, {"guid"}),
		Query("GetDisassembleAttemptPrice", &M::MetaModule::GetDisassembleAttemptPrice, {}),
		Query("HasFreeDisassembleAttempts", &M::MetaModule::HasFreeDisassembleAttempts, {}),
		Query("FreeDisassembleAttemptsLeft", &M::MetaModule::FreeDisassembleAttemptsLeft, {}),
		Query("GetProductComponents", &M::ProductsModule::GetProductComponents, {"productId"}),
		Query("HasAllProductItems", &M::ProductsModule::HasAllProductItems, {"productId"}),
		Query("AllProductComponentsCanBeAdded", &M::ProductsModule::AllProductComponentsCanBeAdded, {"productId"}),
		Query("ProductItemsCanBeRemoved", &M::ProductsModule::ProductItemsCanBeRemoved, {"productId"}),
		Query("MaxRankPoints", &M::ProgressionModule::MaxRankPoints, {}),
		Query("GetCurrentRankId", &M::ProgressionModule::GetCurrentRankId, {}),
		Query("GetAvailableRewardsCount", &M::ProgressionModule::GetAvailableRewardsCount, {}),
		Query("GetUnachievedRanksCount", &M::ProgressionModule::GetUnachievedRanksCount, {}),
		Query("GetRankId", &M::ProgressionModule::GetRankId, {"points"}),
		Query("GetNextRankId", &M::ProgressionModule::GetNextRankId, {"fromRankId"}),
		Query("GetRewardClaimState", &M::ProgressionModule::GetRewardClaimState, {"rankId"}),
		Query("GetMapLockState", &M::ProgressionModule::GetMapLockState, {"mapId"}),
		Query("CanDeploy", &M::RadiationModule::CanDeploy, {"mapId"}),
		Query("EnoughMoneyToBuyProduct", &M::ShopModule::EnoughMoneyToBuyProduct, {"shopProductId"}),
		Query("OwnedSupplies", &M::SuppliesModule::OwnedSupplies, {}),
	};
}

} // namespace

std::span<const ModuleQuery> ModuleQueries()
{
	// Built on the first call, which C++ makes safe across threads; if building throws, the next
	// call tries again. The vector is never changed afterwards, so the ModuleQuery pointers that
	// UserProfileViewer keeps stay valid.
	static const std::vector<ModuleQuery> queries = MakeQueries();
	return queries;
}

} // namespace Zarnok::Tools
