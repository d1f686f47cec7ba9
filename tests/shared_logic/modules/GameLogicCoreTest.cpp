#include "shared_logic/modules/GameLogicCore.h"

#include "shared_logic/engine/DefinitionsUtils.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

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

} // namespace
