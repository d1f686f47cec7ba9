#include "shared_logic/modules/game/GameLogicCore.h"

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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

/// Sets the development-build flag for its lifetime and puts the old value back.
class DevelopmentBuildFlag
{
public:
	explicit DevelopmentBuildFlag(bool on) : previous(platform::core::Application::Current().IsDevelopmentBuild())
	{
		platform::core::Application::Current().SetDevelopmentBuild(on);
	}
	~DevelopmentBuildFlag() { platform::core::Application::Current().SetDevelopmentBuild(previous); }
	DevelopmentBuildFlag(const DevelopmentBuildFlag&) = delete;
	DevelopmentBuildFlag& operator=(const DevelopmentBuildFlag&) = delete;

private:
	bool previous;
};

// A module command called by client code, past the engine, is refused in development builds before it changes
// anything; the same command through the facade runs, and a shipped build lets the direct call through.
TEST(GameLogicCore, ACommandCalledPastTheEngineIsRefusedOnlyInDevelopmentBuilds)
{
	using namespace ModulesTest;
	namespace C = SharedLogicCommand;
	struct Case
	{
		const char* command;
		std::function<void(Session&)> direct;
		std::function<void()> facade;
		/// The state the command changes.
		std::function<int32_t(Session&)> read;
	};
	const std::vector<Case> cases = {
		{"CurrencyModule.AddCurrency",
	     [](Session& s) { s.Module<M::CurrencyModule>().AddCurrency(Zarnok::CurrencyType::Soft, 5); },
	     [] { C::CurrencyModule::AddCurrency(Zarnok::CurrencyType::Soft, 5); },
	     [](Session& s) { return s.Module<M::CurrencyModule>().GetCurrencyCount(Zarnok::CurrencyType::Soft); }},
		{"UserIdentityModule.SetTutorialPassed_Gameplay",
	     [](Session& s) { s.Module<M::UserIdentityModule>().SetTutorialPassed_Gameplay(); },
	     [] { C::UserIdentityModule::SetTutorialPassed_Gameplay(); },
	     [](Session& s) { return static_cast<int32_t>(s.Module<M::UserIdentityModule>().TutorialPassed_Gameplay()); }},
		{"SettingsModule.SetFillRoomWithBots",
	     [](Session& s) { s.Module<M::SettingsModule>().SetFillRoomWithBots(true); },
	     [] { C::SettingsModule::SetFillRoomWithBots(true); },
	     [](Session& s) { return static_cast<int32_t>(s.Module<M::SettingsModule>().RoomSettings_FillWithBots()); }},
		{"GameStatisticModule.AddExtraction", [](Session& s) { s.Module<M::GameStatisticModule>().AddExtraction(); },
	     [] { C::GameStatisticModule::AddExtraction(); },
	     [](Session& s) { return s.Module<M::GameStatisticModule>().TotalExtractions(); }},
	};
	for (const Case& c : cases)
	{
		{
			const DevelopmentBuildFlag development(true);
			Session session;
			const int32_t before = c.read(session);
			try
			{
				c.direct(session);
				ADD_FAILURE() << c.command << ": a direct call went through";
			}
			catch (const platform::core::AssertionException& error)
			{
				EXPECT_NE(std::string(error.what()).find("You should't change state from client directly! Please use "
				                                         "CommandHelper"),
				          std::string::npos)
					<< c.command << ": " << error.what();
			}
			EXPECT_EQ(c.read(session), before) << c.command;
			c.facade();
			EXPECT_NE(c.read(session), before) << c.command << " through the engine";
		}
		const DevelopmentBuildFlag shipped(false);
		Session session;
		const int32_t before = c.read(session);
		c.direct(session);
		EXPECT_NE(c.read(session), before) << c.command << " called directly in a shipped build";
	}
}

} // namespace
