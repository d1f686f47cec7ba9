#include "shared_logic/modules/GameLogicCore.h"

#include "shared_logic/engine/DefinitionsUtils.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{

using TavrikLib::SharedLogic::SharedLogicCore;

Zarnok::Definitions ShippedDefinitions()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(std::filesystem::path(root != nullptr ? root : ".") /
	                                                            "data" / "Definitions");
}

// The game's core on the shipped design data: every module of the command list exists, the start items reach
// their storages, and a core loaded from the saved profile writes the same bytes and hash.
TEST(GameLogicCore, NewProfileOnShippedDataHasEveryModuleAndReloadsUnchanged)
{
	SharedLogicCore core(ModulesTest::ProfileOf({0x12, 0x34, 0x56, 0x78}), ShippedDefinitions(),
	                     TavrikLib::SharedLogicBase::EngineOptions{false});
	core.OnExecuteScheduled().Raise();

	std::set<std::string> names;
	for (const TavrikLib::SharedLogicBase::ModuleType& type : core.SerializableModules())
	{
		names.insert(std::string(type.Name));
	}
	for (const char* module : {"EquipmentModule", "ShopModule", "CraftModule", "DisassemblingModule", "MetaModule",
	                           "MatchResultsModule", "ProgressionModule", "DailyQuestsModule", "MercsModule",
	                           "ItemsRoutingModule", "CurrencyModule", "ZarnokPremiumShopModule"})
	{
		EXPECT_TRUE(names.count(module)) << module;
	}

	auto& routing = *core.GetModule<TavrikLib::SharedLogic::Modules::ItemsRoutingModule>();
	ASSERT_FALSE(core.Defs().StartItemDefs.empty());
	for (const auto& start : core.Defs().StartItemDefs)
	{
		EXPECT_GT(routing.GetItemCount(start.Id), 0) << start.Id;
	}

	const std::vector<uint8_t> saved = core.SerializedState();
	const int32_t hash = core.GetStateControlHash();
	SharedLogicCore reloaded(core.Profile(), ShippedDefinitions(), TavrikLib::SharedLogicBase::EngineOptions{false});
	EXPECT_EQ(reloaded.SerializedState(), saved);
	EXPECT_EQ(reloaded.GetStateControlHash(), hash);
}

// Another peer may write a list with a null element or a null module state. Such a profile loads, a null element
// holds nothing, a null state of a module gives its default state, and every other state is written back byte for
// byte, its nils included.
TEST(GameLogicCore, NullElementsAndStatesOfAStoredProfileLoadAsNullAndAreWrittenBack)
{
	using Bytes = std::vector<uint8_t>;
	// ProgressionModule: [5, ["Map_A", nil], nil, [nil]]
	const Bytes progression = {0x94, 0x05, 0x92, 0xa5, 'M', 'a', 'p', '_', 'A', 0xc0, 0xc0, 0x91, 0xc0};
	// DisassemblingModule: [[nil, ["Material_Scrap", 4]]]
	const Bytes disassembling = {0x91, 0x92, 0xc0, 0x92, 0xae, 'M', 'a', 't', 'e', 'r',
	                             'i',  'a',  'l',  '_',  'S',  'c', 'r', 'a', 'p', 0x04};
	// CurrencyModule: [[nil, [Soft, 7], [Hard, 0]]]; the null counter is no currency's.
	const Bytes currency = {0x91, 0x93, 0xc0, 0x92, 0x00, 0x07, 0x92, 0x01, 0x00};
	// A saved profile, so that no module but those below makes its default state (and no start items arrive).
	SharedLogicCore saved(ModulesTest::ProfileOf({0x12, 0x34, 0x56, 0x78}), ShippedDefinitions(),
	                      TavrikLib::SharedLogicBase::EngineOptions{false});
	saved.SerializedState();
	S::UserProfile profile = saved.Profile();
	S::ModulesMap& stored = S::EnsureModulesDict(profile);
	stored.Set("ProgressionModule", progression);
	stored.Set("DisassemblingModule", disassembling);
	stored.Set("CurrencyModule", currency);
	stored.Set("BestiaryModule", std::nullopt);
	stored.Set("RetiredModule", std::nullopt);
	SharedLogicCore core(std::move(profile), ShippedDefinitions(), TavrikLib::SharedLogicBase::EngineOptions{false});

	namespace M = TavrikLib::SharedLogic::Modules;
	const M::ProgressionModuleState ranks = core.GetModule<M::ProgressionModule>()->RawState();
	EXPECT_EQ(ranks.RankPoints, 5);
	EXPECT_EQ(ranks.UnlockedMapIds, (std::vector<std::optional<std::string>>{"Map_A", std::nullopt}));
	EXPECT_EQ(ranks.ClaimedRanksRewardsIds, (std::vector<std::optional<std::string>>{std::nullopt}));
	const M::DisassemblingState materials = core.GetModule<M::DisassemblingModule>()->RawState();
	ASSERT_EQ(materials.Materials->size(), 2u);
	EXPECT_FALSE((*materials.Materials)[0].has_value());
	EXPECT_EQ(core.GetModule<M::DisassemblingModule>()->GetItemCount(Zarnok::ItemType::Material, "Material_Scrap"), 4);
	EXPECT_EQ(core.GetModule<M::CurrencyModule>()->GetCurrencyCount(Zarnok::CurrencyType::Soft), 7);
	EXPECT_EQ(core.GetModule<M::CurrencyModule>()->GetCurrencyCount(Zarnok::CurrencyType::Hard), 0);

	core.SerializedState();
	const S::ModulesMap& written = *core.Profile().ModulesDict;
	EXPECT_EQ(written.At("ProgressionModule"), progression);
	EXPECT_EQ(written.At("DisassemblingModule"), disassembling);
	EXPECT_EQ(written.At("CurrencyModule"), currency);
	EXPECT_EQ(written.At("BestiaryModule"), (Bytes{0x92, 0x90, 0x90}));
	EXPECT_FALSE(written.At("RetiredModule").has_value());
}

} // namespace
